/*
 * Records every announcement a DataDefinition makes as rows that tests can compare with EXPECT_EQ.
 * The recorder derives from one observer base per item type. Its constructor attaches each base to
 * the matching subject base of the definition, and its destructor detaches them again, both
 * through forEachSubject. Each modelChanged overload turns the event into an Announcement with a
 * fixed kind label and appends it to announcements in arrival order. Only a reference to the
 * definition is kept, so the definition must outlive the recorder.
 */
#ifndef TESTS_DDL_DD_DEFINITION_RECORDER_H
#define TESTS_DDL_DD_DEFINITION_RECORDER_H

// Watches all nine model subjects of a plain data definition and records what
// they announce, so that tests can compare whole announcement sequences.

#include <ddl/dd/datamodel/data_definition.h>

#include <ostream>
#include <string>
#include <vector>

namespace ddl_model_test {

using namespace ddl::dd::datamodel;
using ddl::dd::utility::ModelObserverUtility;
using ddl::dd::utility::ModelSubjectUtility;

/// One announcement: the subject's kind, the event code, the name of the
/// announcing object ("" for the header) and the info text.
struct Announcement {
    std::string kind;
    // Kept as an int, converted in record, so expected rows in tests can be written as plain
    // numbers.
    int code;
    std::string subject;
    std::string info;

    // All four fields must match. EXPECT_EQ on two vectors of rows compares them element by
    // element with this.
    bool operator==(const Announcement& other) const
    {
        return kind == other.kind && code == other.code && subject == other.subject &&
               info == other.info;
    }
};

// Lets gtest print the differing rows of a failed comparison as {kind, code, subject, info}.
inline std::ostream& operator<<(std::ostream& out, const Announcement& announcement)
{
    return out << "{" << announcement.kind << ", " << announcement.code << ", "
               << announcement.subject << ", " << announcement.info << "}";
}

// One observer base per item type makes modelChanged an overload set, so each announcement reaches
// the overload for its own item type.
class DefinitionRecorder : public ModelObserverUtility<Header, ModelEventCode>,
                           public ModelObserverUtility<BaseUnit, ModelEventCode>,
                           public ModelObserverUtility<UnitPrefix, ModelEventCode>,
                           public ModelObserverUtility<Unit, ModelEventCode>,
                           public ModelObserverUtility<DataType, ModelEventCode>,
                           public ModelObserverUtility<EnumType, ModelEventCode>,
                           public ModelObserverUtility<StructType, ModelEventCode>,
                           public ModelObserverUtility<StreamMetaType, ModelEventCode>,
                           public ModelObserverUtility<Stream, ModelEventCode> {
public:
    explicit DefinitionRecorder(DataDefinition& definition) : m_definition(definition)
    {
        forEachSubject([this](auto& subject, auto* observer) { subject.attachObserver(observer); });
    }
    ~DefinitionRecorder() override
    {
        // Detaches from the same subjects so the definition keeps no pointer to a destroyed
        // recorder. This goes through m_definition, which must still be alive here.
        forEachSubject([this](auto& subject, auto* observer) { subject.detachObserver(observer); });
    }
    // A copy would skip the attaching constructor yet still detach in its own destructor, so
    // copying is deleted.
    DefinitionRecorder(const DefinitionRecorder&) = delete;
    DefinitionRecorder& operator=(const DefinitionRecorder&) = delete;

    void modelChanged(ModelEventCode code, Header&, const std::string& info) override
    {
        // The header has no name, so its rows carry an empty subject.
        record("header", code, "", info);
    }
    void modelChanged(ModelEventCode code, BaseUnit& item, const std::string& info) override
    {
        record("base_unit", code, item.getName(), info);
    }
    void modelChanged(ModelEventCode code, UnitPrefix& item, const std::string& info) override
    {
        record("unit_prefix", code, item.getName(), info);
    }
    void modelChanged(ModelEventCode code, Unit& item, const std::string& info) override
    {
        record("unit", code, item.getName(), info);
    }
    void modelChanged(ModelEventCode code, DataType& item, const std::string& info) override
    {
        record("data_type", code, item.getName(), info);
    }
    void modelChanged(ModelEventCode code, EnumType& item, const std::string& info) override
    {
        record("enum_type", code, item.getName(), info);
    }
    void modelChanged(ModelEventCode code, StructType& item, const std::string& info) override
    {
        record("struct_type", code, item.getName(), info);
    }
    void modelChanged(ModelEventCode code, StreamMetaType& item, const std::string& info) override
    {
        record("stream_meta_type", code, item.getName(), info);
    }
    void modelChanged(ModelEventCode code, Stream& item, const std::string& info) override
    {
        record("stream", code, item.getName(), info);
    }

    // Public so tests can read and compare it directly. Rows appear in the order the subjects
    // announced them.
    std::vector<Announcement> announcements;

private:
    // Each static_cast picks the observer base for one item type; a plain this would be ambiguous
    // among the nine bases. Attach and detach walk the same list in the same order.
    template <typename Action>
    void forEachSubject(Action action)
    {
        action(subject<Header>(), static_cast<ModelObserverUtility<Header, ModelEventCode>*>(this));
        action(subject<BaseUnit>(), static_cast<ModelObserverUtility<BaseUnit, ModelEventCode>*>(this));
        action(subject<UnitPrefix>(),
               static_cast<ModelObserverUtility<UnitPrefix, ModelEventCode>*>(this));
        action(subject<Unit>(), static_cast<ModelObserverUtility<Unit, ModelEventCode>*>(this));
        action(subject<DataType>(), static_cast<ModelObserverUtility<DataType, ModelEventCode>*>(this));
        action(subject<EnumType>(), static_cast<ModelObserverUtility<EnumType, ModelEventCode>*>(this));
        action(subject<StructType>(),
               static_cast<ModelObserverUtility<StructType, ModelEventCode>*>(this));
        action(subject<StreamMetaType>(),
               static_cast<ModelObserverUtility<StreamMetaType, ModelEventCode>*>(this));
        action(subject<Stream>(), static_cast<ModelObserverUtility<Stream, ModelEventCode>*>(this));
    }
    template <typename T>
    ModelSubjectUtility<T, ModelEventCode>& subject()
    {
        // This compiles only because DataDefinition derives from the subject base for T. The cast
        // yields that base inside the same object.
        return static_cast<ModelSubjectUtility<T, ModelEventCode>&>(m_definition);
    }
    void record(const char* kind, ModelEventCode code, const std::string& subject, const std::string& info)
    {
        // The name and info are copied into strings, so rows stay valid after the item is renamed
        // or removed.
        announcements.push_back({kind, static_cast<int>(code), subject, info});
    }

    DataDefinition& m_definition;
};

} // namespace ddl_model_test

#endif // TESTS_DDL_DD_DEFINITION_RECORDER_H
