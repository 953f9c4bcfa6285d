/*
 * Turns a preset object into a JSON document and back through one reflect routine that serves both
 * directions. A load from disk passes the validator's cached verdict, then a fresh parse and
 * validation, and only then touches the object. A save stamps a new id, writes the document,
 * forgets the cached verdict and posts a list rebuild. The id and name set along these paths are
 * what the preset list later uses to find the current entry.
 */
#include "plugin/presets/Base.h"

#include "framework/files/DataFolders.h"
#include "framework/files/DevFlags.h"
#include "framework/json/JsonFiles.h"
#include "framework/json/Loader.h"
#include "framework/json/Saver.h"
#include "framework/reflection/Reflector.h"
#include "framework/threads/Threads.h"
#include "plugin/presets/Initializer.h"
#include "plugin/presets/PresetFile.h"
#include "plugin/presets/PresetList.h"
#include "plugin/presets/Validator.h"

namespace Kesh::Presets
{
namespace
{
// Assigns out only on success, so the caller's text survives a missing member; the type checks
// come first because get would throw on a member that is not text.
bool readText(const nlohmann::json& json, const char* key, std::string& out)
{
    if (! json.is_object())
        return false;
    const auto member = json.find(key);
    if (member == json.end() || ! member->is_string())
        return false;
    out = member->get<std::string>();
    return true;
}
} // namespace

Base::Base() : version(Version::fromString("1.1.0"))
{
}

// Out of line: the list type is complete only here.
Base::~Base() = default;

Version Base::getMinimumVersion() const
{
    return {};
}

juce::File Base::getUserFolder() const
{
    return Files::getUserDocumentsFolder().getChildFile("Presets");
}

juce::String Base::getFileExtension() const
{
    return "json";
}

// An override must keep its text stable: files stored under a different one fail validate.
juce::String Base::getProductName() const
{
    return "Velorin-arp";
}

juce::File Base::getDefaultPresetFile() const
{
    return {};
}

Binaries::Resource Base::getFactoryArchive() const
{
    return { "FactoryPresets.zip", Binaries::Namespaces::binaryData };
}

bool Base::validate(const nlohmann::json& json) const
{
    std::string text;
    if (! readText(json, "version", text))
        return false;
    if (Version::fromString(juce::String::fromUTF8(text.c_str(), (int) text.size())) < getMinimumVersion())
        return false;

    if (! readText(json, "product", text))
        return false;
    // Both sides are UTF-8 bytes here, so the match is exact, case included.
    return text == getProductName().toStdString();
}

void Base::loadDefault()
{
    // Must come first: it records the state before the default file alters it, and it unpacks the
    // factory folder, where that file may live.
    Initializer::initialise(*this);

    const auto file = getDefaultPresetFile();
    if (file != juce::File())
        loadFromFile(file);
}

juce::File Base::getDeveloperFolder() const
{
    return DevFlags::getFolder().getChildFile("Presets");
}

juce::File Base::getSharedFolder() const
{
    return Files::getDataFolder().getChildFile("Presets");
}

void Base::reflectBase(ReflectorBase&)
{
}

void Base::reflectContent(ReflectorBase&)
{
}

void Base::reflect(ReflectorBase& reflector)
{
    const auto loading = reflector.isLoading();
    if (loading)
        beforeLoad();

    if (auto* r = Reflector::asReflector(&reflector))
    {
        auto accepted = true;

        if (loading)
        {
            // Read into a local so that a refused document leaves the preset's own version
            // untouched.
            Version stored;
            Reflector::addValue(*r, "version", stored);
            accepted = ! (stored < getMinimumVersion());
            if (accepted)
                version = stored;
        }
        else
        {
            Reflector::addValue(*r, "version", version);
        }

        if (accepted)
        {
            Reflector::addValue(*r, "dirty", dirty);

            // Written but not read back: the class itself supplies this text, and validate
            // compares it before a preset load gets here.
            if (! loading)
            {
                auto product = getProductName();
                Reflector::addValue(*r, "product", product);
            }

            Reflector::addValue(*r, "name", name);
            Reflector::addValue(*r, "version", version);
            Reflector::addValue(*r, "id", id);

            reflectBase(reflector);
            reflectContent(reflector);
        }
    }

    // Also reached when asReflector gave null, which keeps the two broadcasts paired.
    if (loading)
        afterLoad();
}

bool Base::readsVersionOf(const nlohmann::json& document) const
{
    std::string text;
    // Unlike in validate, a failed read is no refusal by itself: with a minimum of 0.0.0 a
    // document without a version still passes.
    readText(document, "version", text);
    return ! (Version::fromString(juce::String::fromUTF8(text.c_str(), (int) text.size())) < getMinimumVersion());
}

// Not const, because the reflect that reads the members here is the one that assigns them on a
// load.
nlohmann::json Base::toJson(int mode, int purpose)
{
    Json::Saver saver({ mode, purpose });
    reflect(saver);
    return saver.getJson();
}

nlohmann::json Base::loadFromFile(const juce::File& file)
{
    // Every refusal in this method returns before reflect, so beforeLoad and afterLoad stay silent
    // and no member changes.
    if (file == juce::File() || ! file.exists() || file.isDirectory())
        return nullptr;
    if (! hasFileExtension(file))
        return nullptr;
    if (! Validation::Validator::getInstance().check(*this, file))
        return nullptr;

    // The content read now must pass too: the file may have changed within the cache's time
    // resolution since it was judged. Only a real load takes the file's name.
    auto json = Json::loadFromFile(file);
    if (! Json::hasContent(json) || ! validate(json))
        return nullptr;

    // The loader works on a copy, so the document returned to the caller stays as it was parsed.
    auto copy = json;
    Json::Loader loader({ ReflectorBase::presetMode, ReflectorBase::filePurpose }, copy);
    reflect(loader);
    // Has to follow reflect, which put the document's name here. PresetList::findCurrent compares
    // with the file's name, so a file renamed on disk could not be found as the current entry
    // without this.
    name = file.getFileNameWithoutExtension();
    return json;
}

bool Base::loadJson(const nlohmann::json& json)
{
    // Judged directly, without the validator's cache: a document in memory has no path or
    // modification time to key a verdict on.
    const auto valid = validate(json);

    if (valid && Json::hasContent(json))
    {
        auto copy = json;
        Json::Loader loader({ ReflectorBase::presetMode, ReflectorBase::filePurpose }, copy);
        reflect(loader);
    }

    return valid;
}

bool Base::save(const juce::URL& url)
{
    if (! url.isLocalFile())
        return false;

    const auto target = url.getLocalFile();
    // The new id is set before toJson so that the file carries it; the old one is kept for the
    // failure branch.
    const auto previousId = id;
    id = makeId(juce::Time::getCurrentTime());
    const auto json = toJson(ReflectorBase::presetMode, ReflectorBase::filePurpose);

    const auto written = PresetFile::write(target, json);
    // Dropped whatever the outcome: a rewrite with the same size and an equal time stamp would
    // otherwise keep its old verdict.
    Validation::Validator::getInstance().forget(target);

    if (written)
    {
        // Escapes are decoded last, so an encoded slash in the name cannot shift the cuts.
        // "My%20Lead.v2.json" loses only its last extension, giving "My%20Lead.v2", then "My
        // Lead.v2".
        auto segment = url.toString(false).fromLastOccurrenceOf("/", false, false);
        if (segment.containsChar('.'))
            segment = segment.upToLastOccurrenceOf(".", false, false);
        name = juce::URL::removeEscapeChars(segment);
    }
    else
    {
        // The preset did not become the file: it keeps what it was.
        id = previousId;
    }

    // Posted after the file is complete (or the write has failed), so the rebuild sees the disk as
    // the save left it. The preset may be gone by the time the job runs.
    Threads::callAsync([weak = juce::WeakReference<Base>(this)] {
        if (auto* preset = weak.get())
            preset->rebuildList();
    });

    return written;
}

juce::File Base::getFactoryFolder() const
{
    const auto developer = getDeveloperFolder();
    // Tests the parent folder, so the product folder returned may not exist yet;
    // Initializer::unzipFactoryPresets creates it.
    if (developer.isDirectory())
        return developer.getChildFile(getProductName());
    return getSharedFolder();
}

bool Base::hasFileExtension(const juce::File& file) const
{
    // JUCE returns the extension with its point, getFileExtension has none: "Lead.json" is
    // compared as "json", and "Lead.JSON" is refused.
    return file.getFileExtension().fromFirstOccurrenceOf(".", false, false) == getFileExtension();
}

// The reference lasts only until the next rebuildList, which every save to a local file posts, so
// don't keep it across messages.
PresetList& Base::getList()
{
    if (presetList == nullptr)
        rebuildList();
    return *presetList;
}

void Base::rebuildList()
{
    // Built in full before the swap, so the old list stays in place if the scan throws.
    auto list = std::make_unique<PresetList>(*this);
    presetList = std::move(list);
}

juce::String Base::makeId(const juce::Time& time)
{
    // English month names whatever the system's language: the text is stored in files.
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // getMonth counts from 0, so March is 2 and picks "Mar". Two saves within one second get equal
    // ids, and then only the name tells the presets apart.
    return juce::String(time.getDayOfMonth()) + " " + months[juce::jlimit(0, 11, time.getMonth())] + " "
           + juce::String(time.getYear()) + " " + juce::String(time.getHours()) + ":"
           + juce::String(time.getMinutes()).paddedLeft('0', 2) + ":"
           + juce::String(time.getSeconds()).paddedLeft('0', 2);
}
} // namespace Kesh::Presets
