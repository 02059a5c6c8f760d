// The text form of a module bank: JSON with the keys of QumsBankSource.
// A state is a list of fields ({"i32": v}, {"f32": v}, {"i16": v}, {"u8": v},
// {"zero": n}); blocks are tables (their "entries", or a "fill" for every
// input from "min" to "max" with "set" pairs [input, entry] over it) or
// sample groups; samples are sample
// files described as SampleFileWriter takes them, or synthesised: a sample
// with "synth" ("tone" or "noise"), "seconds", "hz" (for a tone, one or a
// list sounded together, with the partials' amplitudes in "harmonics"),
// "level" and "decay" (the level's fall over the sample, 0 none, 1 to
// silence; a noise's "hz" keeps it to a band, "octaves" wide, its peak at
// the level) gets its samples made here, so a short sound needs no list of
// values; "loopStart" makes any sample a loop.
#include "lib/QumsBankWriter.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "lib/SampleFileWriter.h"

using nlohmann::json;
using namespace Snd9::QumsDef;

namespace {

QumsStateBytes StateFromJson(const json& fields)
{
    QumsStateBytes s;
    for (const json& f : fields) {
        if (f.contains("i32")) s.i32(f["i32"].get<int32_t>());
        else if (f.contains("f32")) s.f32(f["f32"].get<float>());
        else if (f.contains("i16")) s.i16(f["i16"].get<int16_t>());
        else if (f.contains("u8")) s.u8(f["u8"].get<uint8_t>());
        else if (f.contains("zero")) s.zero(f["zero"].get<uint32_t>());
    }
    return s;
}

uint8_t InterfaceTypeOf(const std::string& t)
{
    if (t == "global") return INTERFACE_GLOBALVARIABLE;
    if (t == "class") return INTERFACE_CLASS;
    return INTERFACE_FUNCTION;
}

// The noise of `raw` kept to `octaves` about `hz` by two band-pass sections,
// its peak at 1. The filters run over the sample twice and keep the second
// pass, so a loop of it wraps without a step.
std::vector<double> BandNoise(const std::vector<double>& raw, double hz, double octaves, int32_t rate)
{
    const double w = 6.283185307179586 * hz / rate;
    const double alpha = std::sin(w) * std::sinh(std::log(2.0) / 2.0 * octaves * w / std::sin(w));
    const double a0 = 1.0 + alpha, b0 = alpha / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> out(raw.size());
    double x[2][2] = {}, y[2][2] = {};
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < raw.size(); ++i) {
            double v = raw[i];
            for (int k = 0; k < 2; ++k) {
                const double r = b0 * (v - x[k][1]) - a1 * y[k][0] - a2 * y[k][1];
                x[k][1] = x[k][0], x[k][0] = v, y[k][1] = y[k][0], y[k][0] = r;
                v = r;
            }
            out[i] = v;
        }
    double peak = 0.0;
    for (double v : out) peak = std::fmax(peak, std::fabs(v));
    if (peak > 0.0)
        for (double& v : out) v /= peak;
    return out;
}

// A chord of tones, each with the partials of `harmonics` (the amplitude of
// the fundamental, the second, ...), its peak at 1.
std::vector<double> Chord(const std::vector<double>& tones, const std::vector<double>& harmonics, size_t n, int32_t rate)
{
    std::vector<double> v(n, 0.0);
    for (double hz : tones)
        for (size_t k = 0; k < harmonics.size(); ++k)
            for (size_t i = 0; i < n; ++i)
                v[i] += harmonics[k] * std::sin(6.283185307179586 * hz * double(k + 1) * double(i) / double(rate));
    double peak = 0.0;
    for (double x : v) peak = std::fmax(peak, std::fabs(x));
    if (peak > 0.0)
        for (double& x : v) x /= peak;
    return v;
}

// A tone is a sine, or, when "hz" lists several or "harmonics" is given, a
// chord of them with those partials; noise comes from a fixed generator, the
// same every build, white, or kept to a band when it names its middle ("hz",
// "octaves" wide).
std::vector<float> SynthesisedSamples(const json& s, int32_t rate)
{
    const bool noise = s.value("synth", "tone") == "noise";
    const bool chord = !noise && ((s.contains("hz") && s["hz"].is_array()) || s.contains("harmonics"));
    const double seconds = s.value("seconds", 0.1), hz = chord ? 0.0 : s.value("hz", 440.0);
    const double level = s.value("level", 0.5), decay = s.value("decay", 0.0);
    const size_t n = size_t(std::lround(std::fmax(seconds, 0.0) * rate));
    std::vector<double> v(n);
    uint32_t seed = 0x1234567u;
    for (size_t i = 0; i < n && !chord; ++i) {
        if (noise) {
            seed = seed * 1664525u + 1013904223u;
            v[i] = double(seed >> 8) / double(1u << 23) - 1.0;
        } else {
            v[i] = std::sin(6.283185307179586 * hz * double(i) / double(rate));
        }
    }
    if (chord) {
        const std::vector<double> tones =
            s["hz"].is_array() ? s["hz"].get<std::vector<double>>() : std::vector<double>{s.value("hz", 440.0)};
        v = Chord(tones, s.value("harmonics", std::vector<double>{1.0}), n, rate);
    }
    if (noise && s.contains("hz")) v = BandNoise(v, hz, s.value("octaves", 1.0), rate);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = float(level * (1.0 - decay * double(i) / double(n)) * v[i]);
    return out;
}

}  // namespace

QumsBankSource QumsBankSourceFromJson(const std::string& text)
{
    const json j = json::parse(text);
    QumsBankSource src;
    src.serialNumber = j.value("serialNumber", uint16_t(0));
    for (const json& m : j.value("modules", json::array())) {
        QumsBankSource::Module mod;
        mod.id = m.value("id", 0);
        mod.className = m.value("class", "");
        mod.systemCrc = m.value("systemCrc", int16_t(0));
        mod.interfaceCrc = m.value("interfaceCrc", int16_t(0));
        mod.maxinstances = m.value("maxinstances", int16_t(1));
        for (const json& c : m.value("components", json::array())) {
            QumsBankSource::Component comp;
            comp.type = c.value("type", uint8_t(0));
            comp.state = StateFromJson(c.value("state", json::array())).bytes;
            for (const json& r : c.value("routings", json::array()))
                comp.routings.push_back({r.at(0).get<int32_t>(), r.at(1).get<int32_t>()});
            for (const json& i : c.value("interfaces", json::array()))
                comp.interfaces.push_back({i.value("at", 0u), InterfaceTypeOf(i.value("type", "function")),
                                           i.value("name", ""), i.value("systemCrc", int16_t(0)),
                                           i.value("interfaceCrc", int16_t(0))});
            for (const json& d : c.value("data", json::array())) comp.data.push_back({d.value("at", 0u), d.value("block", 0u)});
            mod.components.push_back(std::move(comp));
        }
        src.modules.push_back(std::move(mod));
    }
    for (const json& b : j.value("blocks", json::array())) {
        if (b.contains("table")) {
            const json& t = b["table"];
            const int32_t lo = t.value("min", 0), hi = t.value("max", 0);
            std::vector<int32_t> entries = t.value("entries", std::vector<int32_t>{});
            // A mapping names only the inputs that differ from its fill.
            if (t.contains("fill")) {
                const int64_t n = hi >= lo ? std::min<int64_t>(int64_t(hi) - lo + 1, 65535) : 0;  // 16-bit count
                entries.assign(size_t(n), t["fill"].get<int32_t>());
                for (const json& p : t.value("set", json::array())) {
                    const int32_t at = p.at(0).get<int32_t>();
                    if (at >= lo && int64_t(at) - lo < n) entries[size_t(int64_t(at) - lo)] = p.at(1).get<int32_t>();
                }
            }
            src.blocks.push_back(QumsTable(t.value("entrySize", uint8_t(1)), lo, hi, t.value("resolution", 1.0f), entries));
        } else {
            std::vector<Snd10SampleEntry> entries;
            for (const json& e : b.value("group", json::array())) {
                Snd10SampleEntry s{};
                s.sampleNum = e.value("sample", int16_t(-1));
                s.priority = e.value("priority", uint8_t(100));
                const std::vector<int> az = e.value("azimuth", std::vector<int>{});
                for (size_t k = 0; k < az.size() && k < 5; ++k) s.azimuth[k] = uint8_t(az[k]);
                s.streamFileOffset = e.value("streamOffset", 0);
                entries.push_back(s);
            }
            src.blocks.push_back(QumsSampleGroup(entries));
        }
    }
    for (const json& s : j.value("samples", json::array())) {
        SampleFileSource f;
        f.codec = s.value("codec", f.codec);
        f.numChannels = s.value("channels", f.numChannels);
        f.sampleRate = s.value("rate", f.sampleRate);
        f.loopStart = s.value("loopStart", f.loopStart);
        f.samples = s.contains("synth") ? SynthesisedSamples(s, f.sampleRate) : s.value("samples", std::vector<float>{});
        src.samples.push_back(WriteSampleFile(f).ram);
    }
    return src;
}
