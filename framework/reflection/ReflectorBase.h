#pragma once

#include <cstdint>
#include <string>

namespace Kesh
{
// The root data every reflector node carries (ReflectorBase::Data); children copy it from their
// parent. Mode 0 holds the content of a preset or plain file, mode 1 the whole state of a running
// instance; the purpose (0 file, 2 host state, 3 undo snapshot) is only carried along.
struct ReflectorData
{
    int mode = 0;
    int purpose = 0;
};

// The two-way visitor behind every saved file, the host state and undo snapshots. A back end maps
// the abstract tree of named children and keyed values onto a document (JSON, value trees); saved
// classes only ever see `Reflector`, which adds the typed functions on top of this interface.
//
// Child reflectors belong to the reflector that handed them out and stay valid until it hands out
// another child or dies (each back end says which); callers never delete them.
class ReflectorBase
{
public:
    enum Mode
    {
        presetMode = 0,
        instanceMode = 1
    };

    enum Purpose
    {
        filePurpose = 0,
        hostStatePurpose = 2,
        undoPurpose = 3
    };

    using Data = ReflectorData;

    // The tagged value exchanged with the back ends.
    struct Value
    {
        enum Type
        {
            boolType = 0,
            intType = 1,
            doubleType = 2,
            textType = 3,
            noneType = 4
        };

        Value() = default;
        Value(bool b) : type(boolType), boolValue(b) {}
        Value(int i) : type(intType), intValue(i) {}
        Value(long i) : type(intType), intValue(i) {}
        Value(long long i) : type(intType), intValue(i) {}
        Value(double d) : type(doubleType), doubleValue(d) {}
        Value(std::string t) : type(textType), text(std::move(t)) {}
        Value(const char* t) : type(textType), text(t != nullptr ? t : "") {}

        bool isNone() const { return type == noneType; }

        int type = noneType;
        bool boolValue = false;
        std::int64_t intValue = 0;
        double doubleValue = 0.0;
        std::string text;
    };

    explicit ReflectorBase(Data data = {}) : mode(data.mode), purpose(data.purpose) {}
    virtual ~ReflectorBase() = default;

    ReflectorBase(const ReflectorBase&) = delete;
    ReflectorBase& operator=(const ReflectorBase&) = delete;

    virtual bool isLoading() const { return false; }
    virtual ReflectorBase* getChild(int index) { return nullptr; }
    virtual ReflectorBase* getChild(const std::string& name) { return nullptr; }
    // A saver creates a list element here; every other reflector treats it as a named child.
    virtual ReflectorBase* appendChild(const std::string& name) { return getChild(name); }
    virtual void setValue(const std::string& key, const Value& v) {}
    virtual Value getValue(const std::string& key) const { return {}; }
    virtual std::string getChildName(int index) const { return {}; }
    virtual int getNumChildren() const { return 0; }

    Data getData() const { return { mode, purpose }; }

    int mode = presetMode;
    int purpose = filePurpose;
};
} // namespace Kesh
