/*
 * Turns scenario text into a Scenario. LoadScenarioFile reads a file and hands its text to
 * ParseScenario, which cuts it into lines; Tokenize splits a line into tokens and one LineParser
 * applies them. Line order matters, because reg, eeprom and gen lines act on the chip named by the
 * latest device or com line. The first error ends the parse and is reported with its line number.
 * Results gather in a local Scenario that is copied out at the end, so a failed parse leaves the
 * caller's object unchanged.
 */
#include "telvsim/Scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace telvsim {

namespace {

const size_t kMaxFileBytes = 64 * 1024;
const size_t kMaxLineBytes = 1024;
const size_t kMaxDevices = 64;
const size_t kMaxFaults = 256;

// Names a fail line may use, matched exactly and with case. A misspelt name is refused while
// parsing instead of becoming a fault that matches no call.
const char* const kDriverFunctions[] = {
    "FT_Open", "FT_Close", "FT_Read", "FT_Write", "FT_ResetDevice", "FT_SetFlowControl", "FT_Purge",
    "FT_SetTimeouts", "FT_GetQueueStatus", "FT_SetLatencyTimer", "FT_SetBitMode", "FT_SetUSBParameters",
    "FT_CreateDeviceInfoList", "FT_GetDeviceInfoList",
};

// An empty key reliably marks a plain word, because Tokenize refuses '=' without a name. A pair
// may still have an empty value, as in serial="".
struct Token {
    std::string key;    // empty for a plain word
    std::string value;
};

// Splits a line into words and key=value pairs; values may be double-quoted.
bool Tokenize(const std::string& line, std::vector<Token>* out, std::string* err)
{
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        // '#' starts a comment only where a token could begin: in "reg 1 2 #x" the end is dropped,
        // while a#b stays one word.
        if (i >= n || line[i] == '#') break;
        Token t;
        std::string word;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '=' && line[i] != '"') word += line[i++];
        if (i < n && line[i] == '=') {
            if (word.empty()) { *err = "'=' without a name"; return false; }
            t.key = word;
            ++i;
            // Quotes are recognised directly after '=' and let a value hold blanks. There is no
            // escape character, so a value cannot contain a double quote.
            if (i < n && line[i] == '"') {
                ++i;
                while (i < n && line[i] != '"') t.value += line[i++];
                if (i >= n) { *err = "unterminated quoted value"; return false; }
                ++i;
            } else {
                // An unquoted value runs to the next blank and may hold further '=' or '#'
                // characters: a=b=c gives key a and value b=c.
                while (i < n && line[i] != ' ' && line[i] != '\t') {
                    if (line[i] == '"') { *err = "stray quote"; return false; }
                    t.value += line[i++];
                }
            }
            if (i < n && line[i] != ' ' && line[i] != '\t') { *err = "text right after a quoted value"; return false; }
        } else {
            if (i < n && line[i] == '"') { *err = "quoted text needs a name (name=\"...\")"; return false; }
            t.value = word;
        }
        out->push_back(t);
    }
    return true;
}

bool ParseUnsigned(const std::string& s, uint64_t max, uint64_t* v)
{
    // strtoull would accept "-1" and wrap it to a huge number, so a sign is refused first.
    if (s.empty() || s[0] == '-' || s[0] == '+' || s[0] == ' ') return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hexadecimal and octal with a leading 0: "0x10" is 16 and "010" is
    // 8. "08" fails the check below, because parsing stops at the 8.
    const unsigned long long r = std::strtoull(s.c_str(), &end, 0);
    if (errno != 0 || end == s.c_str() || *end != '\0' || r > max) return false;
    *v = r;
    return true;
}

bool ParseDouble(const std::string& s, double lo, double hi, double* v)
{
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double r = std::strtod(s.c_str(), &end);
    // strtod also accepts "nan" and "inf". A NaN would pass both range comparisons, since they are
    // false for it, so isfinite has to reject it.
    if (errno != 0 || end == s.c_str() || *end != '\0' || !std::isfinite(r) || r < lo || r > hi) return false;
    *v = r;
    return true;
}

// Applies one tokenised line at a time to the Scenario. It remembers between lines which chip is
// being described, so the same instance must see the whole text in order.
class LineParser {
public:
    LineParser(Scenario* sc) : m_sc(sc) {}
    bool Parse(const std::vector<Token>& toks, std::string* err);

private:
    // Picks the chip that reg, eeprom and gen lines change. If no device exists yet, a default one
    // is added, and a later device line then adds a second device. The pointer may refer into the
    // devices vector, so it must not be kept once another device is added.
    ChipSetup* Target()
    {
        if (m_comTarget) return &m_sc->comChip;
        if (m_sc->devices.empty()) m_sc->devices.push_back(DefaultDevice());
        return &m_sc->devices.back().chip;
    }
    static DeviceSetup DefaultDevice();
    bool Device(const std::vector<Token>& t, std::string* err);
    bool Com(const std::vector<Token>& t, std::string* err);
    bool ChipOption(const Token& tok, ChipConfig* cfg, std::string* err);
    bool Window(const Token& tok, CallWindow* w, bool* handled, std::string* err);

    Scenario* m_sc;
    bool m_comTarget = false;
};

// Type, serial and description repeat the device line in DefaultScenarioText; change both together
// to keep the two defaults alike.
DeviceSetup LineParser::DefaultDevice()
{
    DeviceSetup d;
    d.type = 8;
    d.serial = "RX2A0001";
    d.description = "RUDIX - USB to SPI (Ver.2)";
    return d;
}

// Shared by device and com lines. Device tries its own keys first and passes on the rest, so the
// error for an unknown key comes from here in both cases.
bool LineParser::ChipOption(const Token& tok, ChipConfig* cfg, std::string* err)
{
    if (tok.key == "chip") {
        if (tok.value == "telvan") cfg->kind = ChipKind::Telvan;
        else if (tok.value == "telvm") cfg->kind = ChipKind::TelvM;
        else if (tok.value == "none") cfg->kind = ChipKind::None;
        else { *err = "chip must be telvan, telvm or none"; return false; }
        return true;
    }
    if (tok.key == "hwaddr") {
        uint64_t v;
        // SimChip takes a negative address as "answers every hardware address".
        if (tok.value == "any") cfg->hardwareAddress = -1;
        else if (ParseUnsigned(tok.value, 15, &v)) cfg->hardwareAddress = static_cast<int>(v);
        else { *err = "hwaddr must be any or 0..15"; return false; }
        return true;
    }
    *err = "unknown option '" + tok.key + "'";
    return false;
}

// Handles the call= and from= options common to the fault lines. A false return means a bad
// number; true with *handled false means the key is a different one and the caller must deal with
// it. call=3 gives the window 3 to 3, from=3 gives 3 to kAllCalls.
bool LineParser::Window(const Token& tok, CallWindow* w, bool* handled, std::string* err)
{
    *handled = false;
    if (tok.key != "call" && tok.key != "from") return true;
    uint64_t v;
    if (!ParseUnsigned(tok.value, 0xFFFFFFFEu, &v) || v == 0) { *err = tok.key + " must be a call number from 1"; return false; }
    w->from = static_cast<uint32_t>(v);
    w->to = tok.key == "call" ? static_cast<uint32_t>(v) : kAllCalls;
    *handled = true;
    return true;
}

bool LineParser::Device(const std::vector<Token>& t, std::string* err)
{
    if (m_sc->devices.size() >= kMaxDevices) { *err = "too many devices"; return false; }
    // The device is built in a local and appended after all checks, starting from the defaults of
    // DeviceSetup and not from DefaultDevice.
    DeviceSetup d;
    bool haveSerial = false, haveDesc = false;
    for (size_t i = 1; i < t.size(); ++i) {
        const Token& k = t[i];
        uint64_t v;
        if (k.key.empty()) { *err = "unexpected word '" + k.value + "'"; return false; }
        if (k.key == "type" || k.key == "flags" || k.key == "id" || k.key == "loc") {
            if (!ParseUnsigned(k.value, 0xFFFFFFFFu, &v)) { *err = k.key + " must be a 32-bit number"; return false; }
            (k.key == "type" ? d.type : k.key == "flags" ? d.flags : k.key == "id" ? d.id : d.locId) = static_cast<uint32_t>(v);
        } else if (k.key == "serial") {
            // With its terminating zero, the text then fits the 16-byte serial field of
            // DeviceRecord; desc is limited to 63 for its 64-byte field in the same way.
            if (k.value.size() > 15) { *err = "serial longer than 15 characters"; return false; }
            d.serial = k.value;
            haveSerial = true;
        } else if (k.key == "desc") {
            if (k.value.size() > 63) { *err = "desc longer than 63 characters"; return false; }
            d.description = k.value;
            haveDesc = true;
        } else if (k.key == "sync") {
            // stale sets a flag of its own and leaves d.sync alone, so "sync=silent sync=stale"
            // selects both.
            if (k.value == "answer") d.sync = SyncBehaviour::Answer;
            else if (k.value == "silent") d.sync = SyncBehaviour::Silent;
            else if (k.value == "garbled") d.sync = SyncBehaviour::Garbled;
            else if (k.value == "stale") d.staleAfterLoopback = true;
            else { *err = "sync must be answer, silent, garbled or stale"; return false; }
        } else if (!ChipOption(k, &d.chip.config, err)) {
            return false;
        }
    }
    // The flags record that the keys were given, so an explicitly empty serial="" is accepted.
    if (!haveSerial || !haveDesc) { *err = "device needs serial= and desc="; return false; }
    m_sc->devices.push_back(d);
    // Chip lines that follow now belong to this device, even if a com line came earlier.
    m_comTarget = false;
    return true;
}

bool LineParser::Com(const std::vector<Token>& t, std::string* err)
{
    // There is a single COM chip: a repeated com line selects it again and changes just the
    // options it names.
    m_comTarget = true;
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i].key.empty()) { *err = "unexpected word '" + t[i].value + "'"; return false; }
        if (!ChipOption(t[i], &m_sc->comChip.config, err)) return false;
    }
    return true;
}

bool LineParser::Parse(const std::vector<Token>& t, std::string* err)
{
    // Blank and comment-only lines yield no tokens and are valid.
    if (t.empty()) return true;
    if (!t[0].key.empty()) { *err = "a line starts with a keyword"; return false; }
    const std::string& kw = t[0].value;
    uint64_t v, w;
    if (kw == "device") return Device(t, err);
    if (kw == "com") return Com(t, err);
    if (kw == "reg") {
        if (t.size() != 3 || !t[1].key.empty() || !t[2].key.empty()) { *err = "reg <register> <value>"; return false; }
        if (!ParseUnsigned(t[1].value, 255, &v)) { *err = "register must be 0..255"; return false; }
        if (!ParseUnsigned(t[2].value, 0xFFFFFFFFu, &w)) { *err = "value must be a 32-bit number"; return false; }
        ChipSetup* c = Target();
        // The limit counts lines, not distinct registers. A register may be listed twice;
        // ComResponder applies the entries in order, so the last one wins.
        if (c->fixed.size() >= 256) { *err = "too many reg lines"; return false; }
        c->fixed.emplace_back(static_cast<uint8_t>(v), static_cast<uint32_t>(w));
        return true;
    }
    if (kw == "eeprom") {
        if (t.size() < 3 || !t[1].key.empty()) { *err = "eeprom <address> <byte>..."; return false; }
        if (!ParseUnsigned(t[1].value, 255, &v)) { *err = "EEPROM address must be 0..255"; return false; }
        // t.size() - 2 is the number of data bytes. Address 254 with two bytes gives 256 and fits;
        // a third byte would run past the end.
        if (v + (t.size() - 2) > 256) { *err = "EEPROM bytes run past address 255"; return false; }
        ChipSetup* c = Target();
        for (size_t i = 2; i < t.size(); ++i) {
            if (!t[i].key.empty() || !ParseUnsigned(t[i].value, 255, &w)) { *err = "EEPROM byte must be 0..255"; return false; }
            // Bytes go to consecutive addresses: "eeprom 16 1 2" puts 1 at 16 and 2 at 17.
            c->eeprom.emplace_back(static_cast<uint8_t>(v + (i - 2)), static_cast<uint8_t>(w));
        }
        return true;
    }
    if (kw == "gen") {
        GeneratorConfig& g = Target()->config.generator;
        for (size_t i = 1; i < t.size(); ++i) {
            const Token& k = t[i];
            double d;
            // A known key with a bad number fails its own condition and falls through to the
            // shared usage message.
            if (k.key.empty() && k.value == "off") g.enabled = false;
            else if (k.key.empty() && k.value == "on") g.enabled = true;
            else if (k.key == "step" && ParseDouble(k.value, -360.0, 360.0, &d)) g.stepDegrees = d;
            else if (k.key == "amplitude" && ParseUnsigned(k.value, 32000, &v)) g.amplitude = static_cast<int>(v);
            else { *err = "gen on|off [step=<degrees>] [amplitude=<0..32000>]"; return false; }
        }
        return true;
    }
    if (kw == "fail") {
        if (t.size() < 2 || !t[1].key.empty()) { *err = "fail <function> [status=<n>] [call=<k>|from=<k>]"; return false; }
        DriverFault f;
        bool known = false;
        for (const char* name : kDriverFunctions) known = known || t[1].value == name;
        if (!known) { *err = "unknown driver function '" + t[1].value + "'"; return false; }
        f.function = t[1].value;
        for (size_t i = 2; i < t.size(); ++i) {
            bool handled;
            if (!Window(t[i], &f.window, &handled, err)) return false;
            if (handled) continue;
            // Status 0 is refused because UsbBus::Enter uses 0 to say that no fault applies.
            if (t[i].key == "status" && ParseUnsigned(t[i].value, 0xFFFFFFFFu, &v) && v != 0) f.status = static_cast<uint32_t>(v);
            else { *err = "fail options: status=<non-zero>, call=<k>, from=<k>"; return false; }
        }
        if (m_sc->driverFaults.size() >= kMaxFaults) { *err = "too many faults"; return false; }
        m_sc->driverFaults.push_back(f);
        return true;
    }
    if (kw == "short_read") {
        ShortRead s;
        for (size_t i = 1; i < t.size(); ++i) {
            bool handled;
            if (!Window(t[i], &s.window, &handled, err)) return false;
            if (handled) continue;
            // missing=0 is refused, as such a line would shorten nothing.
            if (t[i].key == "missing" && ParseUnsigned(t[i].value, 0xFFFFFFFFu, &v) && v != 0) s.missing = static_cast<uint32_t>(v);
            else { *err = "short_read options: missing=<n>, call=<k>, from=<k>"; return false; }
        }
        if (m_sc->shortReads.size() >= kMaxFaults) { *err = "too many faults"; return false; }
        m_sc->shortReads.push_back(s);
        return true;
    }
    if (kw == "com_reply") {
        if (t.size() < 2 || !t[1].key.empty()) { *err = "com_reply ok|bad_header|short|none|late [call=<k>|from=<k>]"; return false; }
        ComFault f;
        // ok is useful as an exception: "com_reply ok call=3" placed before a wider fault lets
        // frame 3 through, because the first match wins.
        if (t[1].value == "ok") f.reply = ComReply::Ok;
        else if (t[1].value == "bad_header") f.reply = ComReply::BadHeader;
        else if (t[1].value == "short") f.reply = ComReply::Short;
        else if (t[1].value == "none") f.reply = ComReply::None;
        else if (t[1].value == "late") f.reply = ComReply::Late;
        else { *err = "com_reply must be ok, bad_header, short, none or late"; return false; }
        for (size_t i = 2; i < t.size(); ++i) {
            bool handled;
            if (!Window(t[i], &f.window, &handled, err)) return false;
            if (!handled) { *err = "com_reply options: call=<k>, from=<k>"; return false; }
        }
        if (m_sc->comFaults.size() >= kMaxFaults) { *err = "too many faults"; return false; }
        m_sc->comFaults.push_back(f);
        return true;
    }
    if (kw == "report_count") {
        if (t.size() != 2 || !t[1].key.empty() || !ParseUnsigned(t[1].value, 0xFFFFFFFFu, &v)) {
            *err = "report_count <number>";
            return false;
        }
        // A separate flag is needed because 0 is a valid count to report.
        m_sc->overrideCount = true;
        m_sc->reportedCount = static_cast<uint32_t>(v);
        return true;
    }
    if (kw == "timing") {
        if (t.size() < 2 || !t[1].key.empty() || (t[1].value != "on" && t[1].value != "off")) {
            *err = "timing on|off [usb_us=<microseconds>]";
            return false;
        }
        // usb_us is accepted and stored with "timing off" too.
        m_sc->timing.enabled = t[1].value == "on";
        for (size_t i = 2; i < t.size(); ++i) {
            if (t[i].key == "usb_us" && ParseUnsigned(t[i].value, 1000000, &v)) m_sc->timing.usbRoundTripUs = static_cast<uint32_t>(v);
            else { *err = "timing option: usb_us=<0..1000000>"; return false; }
        }
        return true;
    }
    *err = "unknown keyword '" + kw + "'";
    return false;
}

}  // namespace

const char* DefaultScenarioText()
{
    return "# One single-channel USB adapter with a Telvan chip; a Telvan chip behind the COM adapter.\n"
           "device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n"
           "com chip=telvan\n";
}

bool ParseScenario(const std::string& text, Scenario* out, std::string* error)
{
    Scenario sc;
    LineParser p(&sc);
    size_t lineNo = 0;
    size_t pos = 0;
    // Repeated here for callers that pass text directly without LoadScenarioFile.
    if (text.size() > kMaxFileBytes) {
        *error = "scenario larger than 64 KiB";
        return false;
    }
    // With <=, an empty text and the empty piece after a final newline still go round once as a
    // blank line; the break at the bottom then ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // Must come before the control character test, which would otherwise refuse lines with
        // Windows endings.
        if (!line.empty() && line[line.size() - 1] == '\r') line.erase(line.size() - 1);
        std::string err;
        if (line.size() > kMaxLineBytes) err = "line longer than 1024 characters";
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative and count as control characters.
        for (char c : line)
            if (err.empty() && (static_cast<unsigned char>(c) < 0x20 && c != '\t')) err = "control character in line";
        std::vector<Token> toks;
        // Parse's result is ignored and err decides. A new failure path that returns false must
        // therefore set the message, or the bad line passes unnoticed.
        if (err.empty() && Tokenize(line, &toks, &err)) p.Parse(toks, &err);
        if (!err.empty()) {
            *error = "line " + std::to_string(lineNo) + ": " + err;
            return false;
        }
        if (nl == text.size()) break;
    }
    *out = sc;
    return true;
}

bool LoadScenarioFile(const std::string& path, Scenario* out, std::string* error)
{
    // Binary mode hands the bytes over unchanged, so carriage returns are left for ParseScenario
    // to strip.
    FILE* f = std::fopen(path.c_str(), "rb");
#ifdef _WIN32
    // A Unix path handed through the environment under Wine: try the root drive.
    if (!f && !path.empty() && path[0] == '/') f = std::fopen(("Z:" + path).c_str(), "rb");
#endif
    if (!f) {
        *error = "cannot open scenario file '" + path + "'";
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        text.append(buf, n);
        // Stops a huge file from being read whole. Exactly 65536 bytes still pass.
        if (text.size() > kMaxFileBytes) break;
    }
    std::fclose(f);
    if (text.size() > kMaxFileBytes) {
        *error = "scenario file larger than 64 KiB";
        return false;
    }
    // The control character test in ParseScenario would also refuse a NUL; this gives a more
    // precise message.
    if (text.find('\0') != std::string::npos) {
        *error = "scenario file contains a NUL byte";
        return false;
    }
    return ParseScenario(text, out, error);
}

}  // namespace telvsim
