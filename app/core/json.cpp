#include "core/json.h"

#include "core/format.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <stdexcept>

namespace app {

namespace {

const Json& sharedNull()
{
    static const Json null;
    return null;
}

const std::string& sharedEmptyString()
{
    static const std::string empty;
    return empty;
}

const std::map<std::string, Json>& sharedEmptyMembers()
{
    static const std::map<std::string, Json> empty;
    return empty;
}

void appendIndent(std::string& out, int indent, int depth)
{
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth), ' ');
}

void appendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four bytes read as hexadecimal, stopping quietly at the first non-digit.
unsigned readHex4(const std::string& text, std::size_t at)
{
    unsigned v = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        int d = hexDigit(text[i]);
        if (d < 0) break;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// The bytes of the UTF-8 character starting at text[at] (before end) when it is whole and well
// formed; otherwise 0, with bad set to the bytes that stand for one U+FFFD (the longest start of
// a well-formed character, at least one byte).
std::size_t utf8CharAt(const std::string& text, std::size_t at, std::size_t end, std::size_t& bad)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    }
    bad = 1;
    if (length == 0) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= end) return 0;
        const unsigned c = byte(at + k);
        if (k == 1 ? c < low || c > high : c < 0x80 || c > 0xBF) return 0;
        bad = k + 1;
    }
    return length;
}

// Appends text[from, to) with every ill-formed UTF-8 sequence replaced by U+FFFD, so that
// nothing read from outside reaches the program as bytes no text can show or match.
void appendRepairedUtf8(std::string& out, const std::string& text, std::size_t from, std::size_t to)
{
    std::size_t run = from;  // start of the bytes not yet appended
    std::size_t at = from;
    while (at < to) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t length = utf8CharAt(text, at, to, bad);
        if (length > 0) {
            at += length;
            continue;
        }
        out.append(text, run, at - run);
        out += kReplacement;
        at += bad;
        run = at;
    }
    out.append(text, run, to - run);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The first quote, backslash or control character from at on (text.size() when none): a string
// holds a control character only escaped, so that what is written reads back as it was.
std::size_t stringStop(const std::string& text, std::size_t at)
{
    const std::size_t size = text.size();
    while (at < size) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++at;
    }
    return at;
}

// The first quote from at on that no backslash escapes (text.size() when none): where a string
// ends at the latest, so that its text is made in one piece. The read itself checks the rest.
std::size_t closingQuote(const std::string& text, std::size_t at)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin + at; p < end;) {
        const auto* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
        if (!quote) break;
        std::size_t slashes = 0;
        for (const char* b = quote; b > begin + at && b[-1] == '\\'; --b) ++slashes;
        if (slashes % 2 == 0) return static_cast<std::size_t>(quote - begin);
        p = quote + 1;
    }
    return text.size();
}

}  // namespace

Json::Json(Json&& other) noexcept
    : type(other.type),
      boolean(other.boolean),
      number(other.number),
      text(std::move(other.text)),
      items(std::move(other.items)),
      fields(std::move(other.fields))
{
    other.text.clear();
    other.items.clear();
    other.fields.clear();
}

Json& Json::operator=(Json&& other) noexcept
{
    if (this != &other) {
        type = other.type;
        boolean = other.boolean;
        number = other.number;
        text = std::move(other.text);
        items = std::move(other.items);
        fields = std::move(other.fields);
        other.text.clear();
        other.items.clear();
        other.fields.clear();
    }
    return *this;
}

Json Json::object()
{
    Json j;
    j.type = Object;
    return j;
}

Json& Json::operator[](const std::string& key)
{
    return obj()[key];
}

const Json& Json::get(const std::string& key) const
{
    if (type != Object) return sharedNull();
    auto it = fields.find(key);
    return it == fields.end() ? sharedNull() : it->second;
}

bool Json::has(const std::string& key) const
{
    return type == Object && fields.count(key) > 0;
}

std::vector<Json>& Json::arr()
{
    if (type != Array) {
        type = Array;
        items.clear();
    }
    return items;
}

std::map<std::string, Json>& Json::obj()
{
    if (type != Object) {
        type = Object;
        fields.clear();
    }
    return fields;
}

const std::string& Json::str() const
{
    return type == String ? text : sharedEmptyString();
}

const std::map<std::string, Json>& Json::members() const
{
    return type == Object ? fields : sharedEmptyMembers();
}

// ---- writing ----

void jsonNumber(std::string& out, double x)
{
    if (!std::isfinite(x)) {
        out += "null";
        return;
    }
    char buf[32];
    if (x == std::floor(x) && std::fabs(x) < 1e15) {
        if (x == 0 && std::signbit(x)) {
            out += "-0";
            return;
        }
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
        out.append(buf, res.ptr);
        return;
    }
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, roundTripDigits(x));
    out.append(buf, res.ptr);
}

namespace {

// Bytes each input byte takes when escaped: 1 plain, 2 for \" \\ \n \r \t, 6 for \u00XX.
struct EscapeTable {
    unsigned char width[256];
    constexpr EscapeTable() : width{}
    {
        for (int c = 0; c < 256; ++c) width[c] = c < 0x20 ? 6 : 1;
        width[static_cast<unsigned char>('"')] = 2;
        width[static_cast<unsigned char>('\\')] = 2;
        width[static_cast<unsigned char>('\n')] = 2;
        width[static_cast<unsigned char>('\r')] = 2;
        width[static_cast<unsigned char>('\t')] = 2;
    }
};
constexpr EscapeTable kEscape;  // constant-initialised: usable from other static initialisers

}  // namespace

std::size_t jsonEscapedSize(const std::string& s)
{
    std::size_t size = 2;
    for (unsigned char c : s) size += kEscape.width[c];
    return size;
}

void jsonEscape(std::string& out, const std::string& s)
{
    static const char hex[] = "0123456789abcdef";
    // Sized first, then filled: the store's values are JSON inside strings,
    // so escapes are frequent and piecewise appends would dominate.
    const std::size_t size = jsonEscapedSize(s);
    const std::size_t start = out.size();
    out.resize(start + size);
    char* w = &out[start];
    *w++ = '"';
    for (unsigned char c : s) {
        switch (kEscape.width[c]) {
        case 1:
            *w++ = static_cast<char>(c);
            break;
        case 2:
            *w++ = '\\';
            *w++ = c == '\n' ? 'n' : c == '\r' ? 'r' : c == '\t' ? 't' : static_cast<char>(c);
            break;
        default:
            *w++ = '\\';
            *w++ = 'u';
            *w++ = '0';
            *w++ = '0';
            *w++ = hex[c >> 4];
            *w++ = hex[c & 0xF];
        }
    }
    *w = '"';
}

void Json::writeTo(std::string& out, int indent, int depth) const
{
    switch (type) {
    case Null:
        out += "null";
        return;
    case Bool:
        out += boolean ? "true" : "false";
        return;
    case Number:
        jsonNumber(out, number);
        return;
    case String:
        jsonEscape(out, text);
        return;
    case Array: {
        out += '[';
        bool first = true;
        for (const Json& item : items) {
            if (!first) out += ',';
            first = false;
            if (indent) appendIndent(out, indent, depth + 1);
            item.writeTo(out, indent, depth + 1);
        }
        if (!items.empty() && indent) appendIndent(out, indent, depth);
        out += ']';
        return;
    }
    case Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : fields) {
            if (!first) out += ',';
            first = false;
            if (indent) appendIndent(out, indent, depth + 1);
            jsonEscape(out, key);
            out += indent ? ": " : ":";
            value.writeTo(out, indent, depth + 1);
        }
        if (!fields.empty() && indent) appendIndent(out, indent, depth);
        out += '}';
        return;
    }
    }
}

std::string Json::dump(int indent) const
{
    std::string out;
    writeTo(out, indent, 0);
    return out;
}

// ---- reading ----

void JsonReader::failAt(const char* message, std::size_t offset) const
{
    std::string what = "json: ";
    what += message;
    what += " at ";
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, offset);
    what.append(buf, res.ptr);
    throw std::runtime_error(what);
}

void JsonReader::fail(const char* message) const
{
    failAt(message, pos);
}

void JsonReader::skipBlanks()
{
    while (pos < text.size() && isBlank(text[pos])) ++pos;
}

Json JsonReader::readValue()
{
    skipBlanks();
    if (pos >= text.size()) fail("unexpected end");
    Json out;
    char c = text[pos];
    std::size_t left = text.size() - pos;
    if (c == '{') {
        readObject(out);
    } else if (c == '[') {
        readArray(out);
    } else if (c == '"') {
        out.type = Json::String;
        out.text = readString();
    } else if (left >= 4 && text.compare(pos, 4, "true") == 0) {
        out = Json(true);
        pos += 4;
    } else if (left >= 5 && text.compare(pos, 5, "false") == 0) {
        out = Json(false);
        pos += 5;
    } else if (left >= 4 && text.compare(pos, 4, "null") == 0) {
        pos += 4;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
        readNumber(out);
    } else {
        fail("unexpected character");
    }
    return out;
}

void JsonReader::readObject(Json& out)
{
    // Outside text must not be able to exhaust the stack.
    if (++depth > maxDepth) fail("too deep");
    out.type = Json::Object;
    ++pos;
    skipBlanks();
    if (pos < text.size() && text[pos] == '}') {
        ++pos;
        --depth;
        return;
    }
    for (;;) {
        skipBlanks();
        if (pos >= text.size() || text[pos] != '"') fail("expected string");
        std::string key = readString();
        skipBlanks();
        if (pos >= text.size() || text[pos] != ':') fail("expected :");
        ++pos;
        out.fields.insert_or_assign(std::move(key), readValue());
        skipBlanks();
        if (pos >= text.size()) fail("expected , or }");
        if (text[pos] == ',') {
            ++pos;
            continue;
        }
        if (text[pos] == '}') {
            ++pos;
            break;
        }
        fail("expected , or }");
    }
    --depth;
}

void JsonReader::readArray(Json& out)
{
    if (++depth > maxDepth) fail("too deep");
    out.type = Json::Array;
    ++pos;
    skipBlanks();
    if (pos < text.size() && text[pos] == ']') {
        ++pos;
        --depth;
        return;
    }
    for (;;) {
        out.items.push_back(readValue());
        skipBlanks();
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            continue;
        }
        if (pos < text.size() && text[pos] == ']') {
            ++pos;
            break;
        }
        fail("expected , or ]");
    }
    --depth;
}

void JsonReader::readNumber(Json& out)
{
    auto isDigit = [this](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::size_t start = pos;
    if (text[pos] == '-') ++pos;
    while (isDigit(pos)) ++pos;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (isDigit(pos)) ++pos;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        while (isDigit(pos)) ++pos;
    }
    double v = 0;
    if (!readDouble(std::string_view(text).substr(start, pos - start), v)) v = 0;
    out.type = Json::Number;
    out.number = v;
}

void JsonReader::appendEscape(std::string& out)
{
    ++pos;  // the backslash
    if (pos >= text.size()) fail("bad escape");
    char e = text[pos++];
    switch (e) {
    case '"':
        out += '"';
        return;
    case '\\':
        out += '\\';
        return;
    case '/':
        out += '/';
        return;
    case 'b':
        out += '\b';
        return;
    case 'f':
        out += '\f';
        return;
    case 'n':
        out += '\n';
        return;
    case 'r':
        out += '\r';
        return;
    case 't':
        out += '\t';
        return;
    case 'u':
        break;
    default:
        fail("bad escape");
    }
    if (text.size() - pos < 4) fail("bad \\u");
    unsigned cp = readHex4(text, pos);
    pos += 4;
    if (cp >= 0xD800 && cp <= 0xDBFF && text.size() - pos >= 6 && text[pos] == '\\' && text[pos + 1] == 'u') {
        unsigned low = readHex4(text, pos + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            cp = 0x10000 + (cp - 0xD800) * 0x400 + (low - 0xDC00);
            pos += 6;
        }
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // half of a pair: no character of its own
    appendUtf8(out, cp);
}

std::string JsonReader::readString()
{
    ++pos;  // the opening quote
    if (pos >= text.size()) fail("unterminated string");
    std::string out;
    out.reserve(closingQuote(text, pos) - pos);  // escapes only shorten it, a repaired byte may lengthen it
    for (;;) {
        const std::size_t stop = stringStop(text, pos);
        if (stop == text.size()) {
            pos = text.size();
            fail("unterminated string");
        }
        appendRepairedUtf8(out, text, pos, stop);
        pos = stop;
        if (text[pos] == '"') {
            ++pos;
            return out;
        }
        if (text[pos] != '\\') fail("control character");
        appendEscape(out);
        if (pos >= text.size()) fail("unterminated string");
    }
}

void JsonReader::skipValue()
{
    skipBlanks();
    if (pos >= text.size()) fail("unexpected end");
    const char c = text[pos];
    if (c == '{' || c == '[')
        skipMembers(c == '{' ? '}' : ']');
    else if (c == '"')
        skipString();
    else
        readValue();  // a number or a word: nothing is built for it
}

void JsonReader::skipString()
{
    ++pos;               // the opening quote
    std::string escape;  // one escape at a time, checked as readString checks it
    for (;;) {
        const std::size_t stop = stringStop(text, pos);
        if (stop == text.size()) {
            pos = text.size();
            fail("unterminated string");
        }
        pos = stop;
        if (text[pos] == '"') {
            ++pos;
            return;
        }
        if (text[pos] != '\\') fail("control character");
        escape.clear();
        appendEscape(escape);
        if (pos >= text.size()) fail("unterminated string");
    }
}

// The members of an object (close '}') or the items of an array (close ']') after the opening.
void JsonReader::skipMembers(char close)
{
    if (++depth > maxDepth) fail("too deep");
    ++pos;
    skipBlanks();
    if (pos < text.size() && text[pos] == close) {
        ++pos;
        --depth;
        return;
    }
    for (;;) {
        if (close == '}') {
            skipBlanks();
            if (pos >= text.size() || text[pos] != '"') fail("expected string");
            skipString();
            skipBlanks();
            if (pos >= text.size() || text[pos] != ':') fail("expected :");
            ++pos;
        }
        skipValue();
        skipBlanks();
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            continue;
        }
        if (pos < text.size() && text[pos] == close) {
            ++pos;
            break;
        }
        fail(close == '}' ? "expected , or }" : "expected , or ]");
    }
    --depth;
}

Json Json::parse(const std::string& text)
{
    JsonReader reader(text);
    Json value = reader.readValue();
    reader.skipBlanks();
    if (reader.pos != text.size()) reader.fail("trailing characters");
    return value;
}

bool Json::tryParse(const std::string& text, Json& out)
{
    try {
        out = parse(text);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace app
