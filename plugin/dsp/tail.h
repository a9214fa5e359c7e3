#pragma once

#include "filter.h"
#include "solvers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>

namespace Veldrane::Kelmora
{

// The level below which a ringing filter counts as silent: -120 dB at the output with Gain at
// its top (a factor of 4), for the filter's output before the gain.
inline constexpr double kTailFloor = 1e-6 / 4;

// How long the tone stack rings on after a full-scale input stops: the first sample from which
// the magnitudes of the impulse response sum to less than kTailFloor, so that no input within
// -1..1 leaves more behind. Bounded from the design's poles rather than run, so that set-up
// costs tens of microseconds at any rate.
namespace TailBound
{

using Complex = std::complex<double>;

using Solve::cubicRoots;
using Solve::polish;

// Σ_{m≥M} R^m and its first two derivatives in R: the tails of R^m, m·R^(m−1) and
// m·(m−1)·R^(m−2), for 0 < R < 1.
struct GeometricTails
{
    double plain, first, second;

    GeometricTails(double R, double M)
    {
        const double gap = 1 - R;
        const double power = std::pow(R, M - 2); // R^(M−2)
        plain = power * R * R / gap;
        first = power * R * (M * gap + R) / (gap * gap);
        second =
            power * (M * (M - 1) * gap * gap + 2 * M * R * gap + 2 * R * R) / (gap * gap * gap);
    }
};

// A design's impulse response as the terms of its poles: h[0] = b0 and, for n ≥ 1,
// h[n] = Σ residue·pole^(n−1), with residue = N(pole) / D'(pole) for the numerator
// N(z) = b0·z³ + b1·z² + b2·z + b3 and the denominator D(z) = z³ + a1·z² + a2·z + a3.
// The poles crowd towards z = 1 as the rate rises, so the cubics are solved and evaluated in
// w = z − 1, where those poles keep their precision.
class PoleTerms
{
public:
    explicit PoleTerms(const ToneStack::BilinearDesign& d) : b0(d.b0)
    {
        n[0] = d.b0;
        n[1] = 3 * d.b0 + d.b1;
        n[2] = 3 * d.b0 + 2 * d.b1 + d.b2;
        n[3] = d.b0 + d.b1 + d.b2 + d.b3;
        Complex w[3];
        // Real poles, the network's own, in real arithmetic: complex division is slow.
        if (cubicRoots(d.a1 + 3, 3 + 2 * d.a1 + d.a2, 1 + d.a1 + d.a2 + d.a3, w))
        {
            const double real[3] = {w[0].real(), w[1].real(), w[2].real()};
            terms(real, d);
        }
        else
            terms(w, d);
        // Two poles closer than their margins: their residues grow large and cancel, so their
        // sum is also bounded as a pair. All three so: as a cluster.
        const auto close = [&](int i) { return gap[i] < std::min(margin[i], margin[(i + 1) % 3]); };
        for (int i = 0; i < 3; ++i)
            if (kept[i] && kept[(i + 1) % 3] && close(i) && (pair < 0 || gap[i] < gap[pair]))
                pair = i;
        cluster = kept[0] && kept[1] && kept[2] && close(0) && close(1) && close(2);
    }

    // Whether every pole that counts lies inside the unit circle.
    bool decays() const
    {
        for (int i = 0; i < 3; ++i)
            if (kept[i] && !(margin[i] > 0))
                return false;
        return true;
    }

    // An upper bound on Σ_{n≥N} |h[n]|, for N ≥ 1: the smallest of the bounds that apply.
    double remainder(double N) const
    {
        const double M = N - 1;
        double bound = 0;
        for (int i = 0; i < 3; ++i)
            if (kept[i])
                bound += poleTail(i, M);
        if (pair >= 0)
            bound = std::fmin(bound, pairTail(M));
        if (cluster)
            bound = std::fmin(bound, clusterTail(M));
        return bound;
    }

    // Where the remainder falls below `floor`, between `earliest` (each pole's own tail must)
    // and `latest` (each pole's tail below a share of it); both 1 where the pair or cluster
    // bounds apply.
    double earliest(double floor) const { return separateTails(floor, 1); }
    double latest(double floor) const { return separateTails(floor, 3); }

    double magnitudeAtZero() const { return std::fabs(b0); }

    // The real pole left of z = 0 nearest to z = -1, if any: the corner's.
    int ringPole() const
    {
        int ring = -1;
        for (int i = 0; i < 3; ++i)
            if (offset[i].imag() == 0 && offset[i].real() < -1 &&
                (ring < 0 || margin[i] < margin[ring]))
                ring = i;
        return ring;
    }
    double marginOf(int i) const { return margin[i]; }
    double residueOf(int i) const { return size[i]; }

private:
    template <typename T> T numerator(T w) const
    {
        return ((n[0] * w + n[1]) * w + n[2]) * w + n[3];
    }
    template <typename T> T slope(T w) const { return (3.0 * n[0] * w + 2.0 * n[1]) * w + n[2]; }

    template <typename T> void terms(const T w[3], const ToneStack::BilinearDesign& d)
    {
        const double as[4] = {1, d.a1, d.a2, d.a3}, bs[4] = {d.b0, d.b1, d.b2, d.b3};
        for (int i = 0; i < 3; ++i)
        {
            const T others[2] = {w[(i + 1) % 3], w[(i + 2) % 3]};
            const double excess = 2 * std::real(w[i]) + std::norm(w[i]); // |z|² − 1
            offset[i] = w[i];
            margin[i] = -excess / (1 + std::sqrt(1 + excess));
            decay[i] = -0.5 * std::log1p(excess);
            const T apart = (w[i] - others[0]) * (w[i] - others[1]);
            const T at = numerator(w[i]);
            value[i] = at;
            size[i] = std::abs(at / apart);
            // A residue no larger than what rounding the coefficients leaves in N(pole) is a
            // pole that a zero cancels: the corner Low 0 / Mid 1, where the network loses its
            // third order and the design keeps a pole and a zero at z = -1. Close to that corner
            // the residue shrinks as the square of the pole's margin; left out, such a ring
            // weighs less than a tenth of the floor (longestTail bounds those settings apart).
            // Only an isolated pole is judged so (rounding moves it by `shift`), and one that
            // weighs less than a thousandth of the floor is kept: harmless, and perhaps real.
            const double z = std::abs(1.0 + w[i]);
            double aSum = 0, bSum = 0;
            for (int k = 0; k < 4; ++k)
            {
                aSum = aSum * z + std::fabs(as[k]);
                bSum = bSum * z + std::fabs(bs[k]);
            }
            gap[i] = std::abs(w[i] - others[0]);
            const double shift = DBL_EPSILON * aSum / std::abs(apart);
            const double nearest = std::min(gap[i], std::abs(w[i] - others[1]));
            const bool rounding =
                shift < 0.01 * nearest &&
                std::abs(at) <= 64 * (DBL_EPSILON * bSum + std::abs(slope(w[i])) * shift);
            const bool negligible = margin[i] > 0 && size[i] < 1e-3 * kTailFloor * margin[i];
            kept[i] = !rounding || negligible;
        }
    }

    double separateTails(double floor, double share) const
    {
        double last = 1;
        if (pair < 0 && !cluster)
            for (int i = 0; i < 3; ++i)
                if (kept[i] && margin[i] > 0)
                    last = std::max(last,
                                    1 + std::log(share * size[i] / margin[i] / floor) / decay[i]);
        return std::isfinite(last) ? std::ceil(last) : 1;
    }

    // |pole|^M, also for a pole at z = 0.
    double power(int i, double M) const { return M > 0 ? std::exp(-decay[i] * M) : 1; }

    // Σ_{m≥M} |residue|·|pole|^m.
    double poleTail(int i, double M) const { return size[i] * power(i, M) / margin[i]; }

    // Poles p and q (with r the third), as g(p)·(p^m − q^m)/(p − q) + q^m·(g(p) − g(q))/(p − q)
    // for g(z) = N(z)/(z − r): both quotients stay finite as p and q meet, and the first is
    // at most m·R^(m−1) for R the larger radius.
    double pairTail(double M) const
    {
        const int i = pair, j = (pair + 1) % 3, k = (pair + 2) % 3;
        const Complex p = offset[i], q = offset[j], r = offset[k];
        const Complex g = value[i] / (p - r);
        const Complex dividedN = (n[0] * (p * p + p * q + q * q) + n[1] * (p + q)) + n[2];
        const Complex dividedG = (dividedN * (q - r) - value[j]) / ((p - r) * (q - r));
        const GeometricTails outer(1 - std::min(margin[i], margin[j]), M);
        return std::abs(g) * outer.first + std::abs(dividedG) * power(j, M) / margin[j] +
               (kept[k] ? poleTail(k, M) : 0);
    }

    // All three poles together: h[n] is the second divided difference of N(z)·z^(n−1) over
    // them, at most half the largest second derivative over their hull (Hermite–Genocchi),
    // which lies in the disc |z| ≤ R and within `spread` of their centre.
    double clusterTail(double M) const
    {
        const Complex centre = (offset[0] + offset[1] + offset[2]) / 3.0;
        double spread = 0, R = 0;
        for (int i = 0; i < 3; ++i)
        {
            spread = std::max(spread, std::abs(offset[i] - centre));
            R = std::max(R, 1 - margin[i]);
        }
        const double c0 = std::abs(numerator(centre)), c1 = std::abs(slope(centre));
        const double c2 = std::abs(6.0 * n[0] * centre + 2.0 * n[1]), c3 = 6 * std::fabs(n[0]);
        const double most0 = c0 + spread * (c1 + spread * (c2 / 2 + spread * c3 / 6));
        const double most1 = c1 + spread * (c2 + spread * c3 / 2);
        const double most2 = c2 + spread * c3;
        const GeometricTails t(R, M);
        return 0.5 * (most2 * t.plain + 2 * most1 * t.first + most0 * t.second);
    }

    double b0;
    double n[4];       // N(1 + w), highest power first
    Complex offset[3]; // pole − 1
    Complex value[3];  // N(pole)
    double size[3];    // |residue|
    double margin[3];  // 1 − |pole|
    double decay[3];   // −ln |pole|
    double gap[3];     // |pole i − pole i+1|
    bool kept[3];
    int pair = -1; // the first of the closest pair
    bool cluster = false;
};

inline constexpr int64_t kNever = INT32_MAX;

// The first sample N from which the remainder plus `extra(N)`, a decreasing bound of something
// else that rings, stays below `floor`; `atLeast` if that is no later. The bound falls about
// exponentially, so a secant on its logarithm finds the sample in a few steps, with a halving
// of the bracket every third step in case it does not.
template <typename Extra>
int64_t firstQuietSample(const PoleTerms& terms, double floor, Extra extra, int64_t atLeast = 0)
{
    if (!terms.decays())
        return kNever;
    // How far the bound at N lies above the floor, in nepers; not a number counts as above.
    const auto above = [&](double N)
    {
        const double excess = std::log((terms.remainder(N) + extra(N)) / floor);
        return std::isnan(excess) ? INFINITY : excess;
    };
    if (atLeast > 0 && above(double(atLeast)) < 0)
        return atLeast;
    const double never = double(kNever);
    double lo = std::min(std::max(1.0, terms.earliest(floor)), never), aboveLo = above(lo);
    if (aboveLo < 0 && lo > 1)
        return int64_t(lo);
    if (aboveLo < 0)
        return terms.magnitudeAtZero() + terms.remainder(1) + extra(1) < floor ? 0 : 1;
    double hi = std::min(std::max(lo + 1, terms.latest(floor)), never), aboveHi = above(hi);
    while (!(aboveHi < 0))
    {
        if (hi >= never)
            return kNever;
        lo = hi;
        aboveLo = aboveHi;
        hi = std::min(2 * hi, never);
        aboveHi = above(hi);
    }
    for (int step = 0; hi - lo > 1; ++step)
    {
        const double secant = lo + (hi - lo) * aboveLo / (aboveLo - aboveHi);
        double mid = step % 3 == 2 || !std::isfinite(secant) ? std::floor((lo + hi) / 2)
                                                             : std::floor(secant);
        mid = std::clamp(mid, lo + 1, hi - 1);
        const double at = above(mid);
        if (at < 0)
            hi = mid, aboveHi = at;
        else
            lo = mid, aboveLo = at;
    }
    return std::max(int64_t(hi), atLeast);
}

inline constexpr auto kNothingElse = [](double) { return 0.0; };

// Above this rate the poles crowd so close to z = 1 that the coefficients place them ever less
// precisely; the tail is taken here and scaled, as the decay's time does not change with the rate.
inline constexpr double kHighestRate = 2e6;

inline int32_t scaled(int64_t samples, double rate, double sampleRate)
{
    if (samples >= kNever)
        return int32_t(kNever);
    return int32_t(std::min(double(kNever), std::ceil(double(samples) * (sampleRate / rate))));
}

inline ToneStack::BilinearDesign design(double rate, const ToneStack::Components& p, double low,
                                        double mid, double high)
{
    return ToneStack::bilinearDesign(1.0 / rate, low, mid, high, p.c1, p.c2, p.c3, p.r1, p.r2, p.r3,
                                     p.r4);
}

// Next to the corner Low 0 / Mid 1 the network's third-order terms fade: its fastest pole runs
// off to infinity and the design's pole towards z = -1, with a margin u that shrinks with the
// distance from the corner and a residue K·u², K = |that analog pole's residue| / (4 × rate).
// Its ring sums to K·u·(1 − u)^(N−1) from sample N on, at most K·(1 − 1/N)^(N−1)/N whatever the
// distance: the lower the rate, the longer, though at the corner itself a zero cancels the pole.
// K is the same along either edge; it is taken along both with u near kRingMargin, where the
// residue stands well clear of rounding and K is a little larger than at the smaller margins
// where the ring lasts longest (it grows with u).
inline constexpr double kRingMargin = 3e-3;

inline double cornerRingScale(double rate, const ToneStack::Components& parts, double high)
{
    double scale = 0;
    for (bool alongLow : {true, false})
    {
        double step = 1e-7;
        for (int pass = 0; pass < 2; ++pass)
        {
            const PoleTerms terms(
                design(rate, parts, alongLow ? step : 0, alongLow ? 1 : 1 - step, high));
            const int ring = terms.ringPole();
            if (ring < 0 || !(terms.marginOf(ring) > 0))
                break;
            const double u = terms.marginOf(ring);
            if (pass == 0)
                step = std::clamp(step * kRingMargin / u, 1e-12, 1e-3);
            else
                scale = std::max(scale, terms.residueOf(ring) / (u * u));
        }
    }
    return scale;
}

// sup over u of u·(1 − u)^(N−1).
inline double worstRing(double N)
{
    return N <= 1 ? 1 : std::exp((N - 1) * std::log1p(-1 / N)) / N;
}

// The longest tail of one voicing's settings, or `atLeast` if none is longer. On a fine grid
// of settings the longest is at an end of each pot's travel; Low 0 with Mid 1 is the exception,
// where the ring of the settings around it is bounded on top of the corner's own poles. High
// changes only the residues, each linearly, so the bound is largest at one of its ends.
inline int64_t longestTail(double rate, const ToneStack::Components& parts, int64_t atLeast)
{
    int64_t longest = atLeast;
    for (double high : {0.0, 1.0})
    {
        for (double low : {0.0, 1.0})
            for (double mid : {0.0, 1.0})
                if (!(low == 0 && mid == 1))
                    longest = firstQuietSample(PoleTerms(design(rate, parts, low, mid, high)),
                                               kTailFloor, kNothingElse, longest);
        const double scale = cornerRingScale(rate, parts, high);
        longest = firstQuietSample(
            PoleTerms(design(rate, parts, 0, 1, high)), kTailFloor,
            [scale](double N) { return scale * worstRing(N); }, longest);
    }
    return longest;
}

} // namespace TailBound

// The tail of one design, in samples.
inline int32_t toneStackTailSamples(const ToneStack::BilinearDesign& design)
{
    using namespace TailBound;
    return int32_t(firstQuietSample(PoleTerms(design), kTailFloor, kNothingElse));
}

// The tail of the tone stack with these components and knobs at `sampleRate`, in samples.
inline int32_t toneStackTailSamples(double sampleRate, const ToneStack::Components& parts,
                                    double low, double mid, double high)
{
    using namespace TailBound;
    if (!(sampleRate > 0))
        return 0;
    const double rate = std::min(sampleRate, kHighestRate);
    return scaled(toneStackTailSamples(design(rate, parts, low, mid, high)), rate, sampleRate);
}

// The longest tail of any setting of these components at `sampleRate`, in samples.
inline int32_t voicingTailSamples(double sampleRate, const ToneStack::Components& parts)
{
    using namespace TailBound;
    if (!(sampleRate > 0))
        return 0;
    const double rate = std::min(sampleRate, kHighestRate);
    return scaled(longestTail(rate, parts, 0), rate, sampleRate);
}

// Rounding a design's coefficients to single precision moves its slowest poles towards z = 1
// by up to about 1e-4, and near a voicing's single-precision limit that lengthens the decay:
// by up to 38 % at 48 kHz (voicing 25, Low 1, Mid 0.7, High 1) and 22 % at 88.2 kHz (voicing
// 13), measured by running the rounded sets over knob grids. The tail of a voicing that runs
// in single precision allows half as long again; a long tail costs a host almost nothing,
// since blocks of silence are skipped once the filter has rung out.
inline constexpr double kRoundingAllowance = 1.5;

// The longest tail of any setting of `voicing` as the filter runs it at `sampleRate`.
inline int32_t voicingTailSamples(double sampleRate, const Voicing& voicing)
{
    const int32_t designed = voicingTailSamples(sampleRate, voicing.parts);
    if (sampleRate > voicing.maxSinglePrecisionRate)
        return designed;
    return int32_t(std::min<double>(INT32_MAX, std::ceil(designed * kRoundingAllowance)));
}

// The longest tail of any voicing: a host asks for one tail, and the voicing may change
// while it plays. Allocates nothing; some tens of microseconds per voicing.
inline int32_t longestToneStackTailSamples(double sampleRate)
{
    int32_t longest = 0;
    for (const Voicing& voicing : kVoicings)
        longest = std::max(longest, voicingTailSamples(sampleRate, voicing));
    return longest;
}

} // namespace Veldrane::Kelmora
