-- Run by ardour7-lua (see run-in-ardour): a session on Ardour's dummy backend, a stereo track,
-- the plug-in inserted on it by URI, its controls as Ardour lists them, and a voicing chosen by
-- its name and read back by Ardour.
local uri = os.getenv("RUMBLET_LV2_URI")
local wanted = os.getenv("RUMBLET_VOICING")
AudioEngine:set_backend("None (Dummy)", "", "")
assert(create_session(os.getenv("RUMBLET_SESSION"), "rumblet", 48000), "no session")
local p = ARDOUR.LuaAPI.new_plugin(Session, uri, ARDOUR.PluginType.LV2, "")
assert(not p:isnil(), "Ardour does not find " .. uri)
local track = Session:new_audio_track(2, 2, nil, 1, "tone stack",
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true):front()
assert(track:add_processor_by_index(p, 0, nil, true) == 0, "not inserted")
local plug = p:to_insert():plugin(0)
print("inserted: " .. plug:name() .. " <" .. plug:unique_id() .. "> on " .. track:name())

local control, voicing, names = 0, nil, {}
for j = 0, plug:parameter_count() - 1 do
  if plug:parameter_is_control(j) and plug:parameter_is_input(j) then
    local _, t = plug:get_parameter_descriptor(j, ARDOUR.ParameterDescriptor())
    local d = t[2]
    print(string.format("control %d: %s, %g to %g, default %g", control, plug:parameter_label(j),
        d.lower, d.upper, d.normal))
    if d.enumeration then
      voicing = control
      local points = {}
      for name, value in pairs(ARDOUR.LuaAPI.desc_scale_points(d)) do
        names[math.floor(value + 0.5)] = name
        points[#points + 1] = value
      end
      table.sort(points)
      print(string.format("  %d named values, %s to %s", #points, names[0], names[#points - 1]))
    end
    control = control + 1
  end
end
assert(voicing, "no list of voicings")

for value, name in pairs(names) do
  if name == wanted then ARDOUR.LuaAPI.set_processor_param(p, voicing, value) end
end
ARDOUR.LuaAPI.usleep(200000) -- the dummy backend runs the track, and the plug-in on it
local now = ARDOUR.LuaAPI.get_processor_param(p, voicing)
print("Voicing now: " .. tostring(names[math.floor(now + 0.5)]))
close_session()
