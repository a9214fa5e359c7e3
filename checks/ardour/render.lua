-- Run by ardour7-lua (see run-in-ardour): a session on Ardour's dummy backend whose inputs play
-- pink noise, recorded onto a stereo track; the plug-in inserted on it by URI, its controls as
-- Ardour lists them, a voicing chosen by its name and read back by Ardour, the knobs set by
-- their labels; then the take bounced before and after the plug-in and both written as 32-bit
-- float WAV files, for vst3host to render the first and compare with the second.
-- Ardour without its editor cannot import a file: the recording is the test file.
local uri = os.getenv("RUMBLET_LV2_URI")
local wanted = os.getenv("RUMBLET_VOICING")
local out = os.getenv("RUMBLET_RENDER_DIR")
local rate = 48000

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
backend:set_device_name("Pink Noise")
assert(create_session(os.getenv("RUMBLET_SESSION"), "rumblet", rate), "no session")
-- Bounces in floats, as the plug-in wrote them.
Session:cfg():set_native_file_data_format(ARDOUR.SampleFormat.Float)
Session:cfg():set_native_file_header_format(ARDOUR.HeaderFormat.WAVE)
local track = Session:new_audio_track(2, 2, nil, 1, "tone stack",
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()

-- About a second of the inputs, recorded before the plug-in is there.
track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record(false)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(1200000)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
ARDOUR.LuaAPI.usleep(300000)
track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
Session:disable_record(false, false)
local take
for region in track:playlist():region_list():iter() do take = region end
assert(take, "nothing was recorded")
local length = take:length():samples()

local p = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
assert(not p:isnil(), "Ardour does not find " .. uri)
assert(track:add_processor_by_index(p, 0, nil, true) == 0, "not inserted")
local plug = p:to_insert():plugin(0)
print("inserted: " .. plug:name() .. " <" .. plug:unique_id() .. "> on " .. track:name())

local control, voicing, names, byLabel = 0, nil, {}, {}
for j = 0, plug:parameter_count() - 1 do
  if plug:parameter_is_control(j) and plug:parameter_is_input(j) then
    local _, t = plug:get_parameter_descriptor(j, ARDOUR.ParameterDescriptor())
    local d = t[2]
    print(string.format("control %d: %s, %g to %g, default %g", control, plug:parameter_label(j),
        d.lower, d.upper, d.normal))
    byLabel[plug:parameter_label(j)] = control
    if d.enumeration then
      local named, points = {}, {}
      for name, value in pairs(ARDOUR.LuaAPI.desc_scale_points(d)) do
        named[math.floor(value + 0.5)] = name
        points[#points + 1] = value
      end
      table.sort(points)
      print(string.format("  %d named values, %s to %s", #points, named[0], named[#points - 1]))
      if plug:parameter_label(j) == "Voicing" then voicing, names = control, named end
    end
    control = control + 1
  end
end
assert(voicing, "no list of voicings")

for value, name in pairs(names) do
  if name == wanted then ARDOUR.LuaAPI.set_processor_param(p, voicing, value) end
end
-- "Label=value" words, as vst3host --set takes them.
for label, value in string.gmatch(os.getenv("RUMBLET_SETTINGS") or "", "(%w+)=([%d.]+)") do
  assert(byLabel[label], "no control " .. label)
  ARDOUR.LuaAPI.set_processor_param(p, byLabel[label], tonumber(value))
end
ARDOUR.LuaAPI.usleep(200000) -- the dummy backend runs the track, and the plug-in on it
local now = ARDOUR.LuaAPI.get_processor_param(p, voicing)
print("Voicing now: " .. tostring(names[math.floor(now + 0.5)]))

-- Activated afresh, the plug-in takes its controls at once on its next run, as a new instance
-- does; the silence it runs on until the bounce leaves it at rest.
p:deactivate()
p:activate()
ARDOUR.LuaAPI.usleep(200000)

local function writeWav(region, path)
  local readable = region:to_audioregion():to_readable()
  local frames, channels = readable:readable_length(), readable:n_channels()
  local memory = ARDOUR.DSP.DspShm(frames)
  local samples = {}
  for c = 0, channels - 1 do
    assert(readable:read(memory:to_float(0), 0, frames, c) == frames, "short read")
    samples[c + 1] = memory:to_float(0):array()
  end
  local file = assert(io.open(path, "wb"))
  local bytes = frames * channels * 4
  file:write("RIFF", string.pack("<I4", 36 + bytes), "WAVEfmt ",
    string.pack("<I4I2I2I4I4I2I2", 16, 3, channels, rate, rate * channels * 4, channels * 4, 32),
    "data", string.pack("<I4", bytes))
  local chunk = {}
  for i = 1, frames do
    for c = 1, channels do chunk[#chunk + 1] = string.pack("<f", samples[c][i]) end
    if #chunk >= 8192 then file:write(table.concat(chunk)); chunk = {} end
  end
  file:write(table.concat(chunk))
  file:close()
end

local progress = ARDOUR.InterThreadInfo()
local into = track:bounce_range(0, length, progress, p, false, "into")
local from = track:bounce_range(0, length, progress, p, true, "from")
assert(not into:isnil() and not from:isnil(), "Ardour did not bounce the take")
writeWav(into, out .. "/input.wav")
writeWav(from, out .. "/ardour.wav")
print(string.format("rendered: %d frames at %d Hz, before and after the plug-in", length, rate))
close_session()
