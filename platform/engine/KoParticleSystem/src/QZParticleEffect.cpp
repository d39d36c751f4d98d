/*
 * Reads particle effects from a line-based text format and keeps each as a name, a type code and a
 * list of particle systems that the effect owns. ReadFile loads the file within a size bound and
 * passes the text to ReadText. ReadText checks the header line first, then reads top-level entries
 * and system blocks that open with "system" and close with "end", each line a key and a value. Any
 * error gives null, and ReadFile logs the reason with its line number. Copying clones each system.
 */
#include <KoBase/PltxNumberText.h>
#include <KoParticleSystem/QZParticleEffect.h>
#include <KoParticleSystem/QZParticleSystem.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLocalFile.h>
#include <KoToolkit/QZLogFile.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

namespace QZR
{
namespace
{
// The first line that is neither blank nor a comment must equal this exactly after trimming.
const char kHeader[] = "GavronaParticleEffect 1";

std::string trim(const std::string& text)
{
    // Only spaces, tabs and carriage returns are trimmed, so files with CRLF line ends read like
    // LF ones.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Reads exactly `count` finite numbers from the text; false when there are fewer, more, or a
// word that is not a number.
bool readNumbers(const std::string& text, double* values, int count)
{
    const char* at = text.c_str();
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        errno = 0;
        values[i] = std::strtod(at, &end);
        // end == at means no number starts here; ERANGE catches overflow such as 1e999; the
        // finiteness test rejects "inf" and "nan", which strtod accepts.
        if (end == at || errno == ERANGE || !std::isfinite(values[i]))
            return false;
        at = end;
    }
    // Trailing blanks are allowed, so "1 2 3 " reads as three numbers, but "1 2 3 4" fails for a
    // count of 3.
    return trim(at).empty();
}

bool readInteger(const std::string& text, int& value)
{
    const std::optional<long long> number = PLTX::ReadWholeInteger(trim(text));
    // Values outside the 32-bit range, such as 3000000000, are refused rather than narrowed.
    if (!number || *number < INT32_MIN || *number > INT32_MAX)
        return false;
    value = static_cast<int>(*number);
    return true;
}

PLTX::PltxUnicodeString fromUtf8(const std::string& text)
{
    PLTX::PltxUnicodeString result;
    result.FromStd(text);
    return result;
}

// Applies one "key value" line inside a system block; false for an unknown key or a bad value.
bool readSystemLine(const std::string& key, const std::string& value, QZParticleSystem& system)
{
    // Four slots cover the longest entry, a colour.
    double numbers[4] = {};
    int integer = 0;
    // A known key with a bad value fails its own test and falls through every later key test to
    // false.
    if (key == "center" && readNumbers(value, numbers, 3))
        system.SetLocalCenterPos(QZVector3d(numbers[0], numbers[1], numbers[2]));
    else if (key == "size" && readNumbers(value, numbers, 2))
    {
        system.SetParticleWidth(static_cast<float>(numbers[0]));
        system.SetParticleHeight(static_cast<float>(numbers[1]));
    }
    else if (key == "lifetime" && readInteger(value, integer))
        system.SetLifeTime(integer);
    else if (key == "rate" && readInteger(value, integer))
        system.SetCountPerSecond(integer);
    else if (key == "colorstart" && readNumbers(value, numbers, 4))
        system.SetColorRangeStart(QZVector4d(numbers[0], numbers[1], numbers[2], numbers[3]));
    else if (key == "colorend" && readNumbers(value, numbers, 4))
        system.SetColorRangeEnd(QZVector4d(numbers[0], numbers[1], numbers[2], numbers[3]));
    else if (key == "texture")
        system.SetTexturePath(fromUtf8(value));
    else if (key == "colorimage")
        system.SetColorImagePath(fromUtf8(value));
    else
        return false;
    return true;
}
} // namespace

QZParticleEffect::QZParticleEffect() = default;

QZParticleEffect::QZParticleEffect(const QZParticleEffect& other)
    : QZObject(other), QZInstanceCounter<QZParticleEffect>(other), m_name(other.m_name),
      m_type(other.m_type)
{
    // Each system is deep-copied, so the copy and the original never share one.
    for (const auto& system : other.m_systems)
        m_systems.push_back(std::make_unique<QZParticleSystem>(*system));
}

QZParticleEffect& QZParticleEffect::operator=(const QZParticleEffect& other)
{
    if (this != &other)
    {
        // The copy is built first, so a system copy that throws leaves this effect unchanged.
        QZParticleEffect copy(other);
        m_name = copy.m_name;
        m_type = copy.m_type;
        m_systems = std::move(copy.m_systems);
    }
    return *this;
}

QZParticleEffect::~QZParticleEffect() = default;

QZParticleSystem* QZParticleEffect::GetParticleSystem(int index) const
{
    // An index out of range gives null rather than throwing.
    if (index < 0 || index >= GetParticleSystemSize())
        return nullptr;
    return m_systems[size_t(index)].get();
}

void QZParticleEffect::AddParticleSystem(QZParticleSystem* system)
{
    // The effect takes ownership of the system; null is ignored.
    if (system)
        m_systems.emplace_back(system);
}

QZParticleEffect* QZParticleEffect::ReadText(const std::string& text, std::string& error)
{
    auto effect = std::make_unique<QZParticleEffect>();
    std::unique_ptr<QZParticleSystem> system;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    bool header = false;
    bool ended = false;
    const auto fail = [&](const std::string& why)
    {
        error = "line " + std::to_string(number) + ": " + why;
        return nullptr;
    };
    while (std::getline(lines, raw))
    {
        ++number;
        const std::string line = trim(raw);
        // Blank lines and '#' comment lines are skipped anywhere, even after endeffect.
        if (line.empty() || line[0] == '#')
            continue;
        if (ended)
            return fail("text after endeffect");
        if (!header)
        {
            if (line != kHeader)
                return fail("not a particle effect file");
            header = true;
            continue;
        }
        // The key runs up to the first space or tab and the value is the trimmed rest: "center  1
        // 2 3" gives key "center" and value "1 2 3".
        const size_t space = line.find_first_of(" \t");
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : trim(line.substr(space));
        // While a block is open, every line goes to the system; "system" or "endeffect" there is
        // reported as a malformed entry.
        if (system)
        {
            if (key == "end" && value.empty())
                effect->AddParticleSystem(system.release());
            else if (!readSystemLine(key, value, *system))
                return fail("unknown or malformed entry \"" + key + "\"");
        }
        else if (key == "system" && value.empty())
        {
            // The cap is checked when a block opens, so at most kMaxSystems systems are read.
            if (effect->GetParticleSystemSize() >= kMaxSystems)
                return fail("too many particle systems");
            system = std::make_unique<QZParticleSystem>();
        }
        else if (key == "name")
            effect->SetName(fromUtf8(value));
        else if (key == "type")
        {
            int type = 0;
            if (!readInteger(value, type))
                return fail("malformed type");
            effect->SetType(type);
        }
        else if (key == "endeffect" && value.empty())
            ended = true;
        else
            return fail("unknown entry \"" + key + "\"");
    }
    // Text holding only blanks and comments fails here, reported with the count of lines read.
    if (!header)
        return fail("not a particle effect file");
    if (!ended)
        return fail(system ? "cut off inside a particle system" : "cut off before endeffect");
    // The caller owns the returned effect.
    return effect.release();
}

QZParticleEffect* QZParticleEffect::ReadFile(const PLTX::PltxUnicodeString& path)
{
    std::string text;
    // The path is resolved with GetActualPath, and reading stops at kMaxFileSize bytes.
    if (!QZLocalFile::Read(QZFile::GetActualPath(path), text, static_cast<uint64_t>(kMaxFileSize)))
    {
        QZ_LOG(300, PLTX::PltxUnicodeString("Particle effect file cannot be read: ") + path);
        return nullptr;
    }
    std::string error;
    QZParticleEffect* effect = ReadText(text, error);
    if (!effect)
        QZ_LOG(300,
               PLTX::PltxUnicodeString("Particle effect file not read: ") + path +
                   PLTX::PltxUnicodeString(", ") + fromUtf8(error));
    return effect;
}

} // namespace QZR
