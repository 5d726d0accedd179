#ifndef DDL_DD_DATAMODEL_STREAM_H
#define DDL_DD_DATAMODEL_STREAM_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/datamodel/named_container_info.h>
#include <ddl/dd/optional_size.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_list.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

#include <string>
#include <vector>

namespace ddl {
namespace dd {
namespace datamodel {

/// A named stream carrying a struct type or a stream meta type, with an
/// ordered list of struct entries. The setters store and announce on every
/// call, also when the value is unchanged; struct changes reach the watchers
/// as sub-item events (4 to 7, 9).
class Stream : public utility::ModelSubjectUtility<Stream, ModelEventCode>,
               public utility::ModelSubjectUtility<Stream, utility::TypeAccessMapEventCode>,
               public InfoMap {
public:
    /// One struct entry of a stream. Every change is announced to the list
    /// that holds it as an attribute change (list code 2, renames list code 3).
    class Struct : public utility::ModelSubjectUtility<Struct, utility::TypeAccessListEventCode>,
                   public InfoMap {
    public:
        Struct(const std::string& name, const std::string& type_name, OptionalSize byte_pos = {});
        /// Copies carry no watchers and no side information.
        Struct(const Struct& other);
        Struct(Struct&& other);
        /// Assignment would bypass the announcements and the holding list.
        Struct& operator=(const Struct&) = delete;
        Struct& operator=(Struct&&) = delete;
        ~Struct() override;

        const std::string& getName() const;
        /// Setting the current name again does nothing.
        void setName(const std::string& name);
        const std::string& getTypeName() const;
        void setTypeName(const std::string& type_name);
        OptionalSize getBytePos() const;
        void setBytePos(OptionalSize byte_pos);

        bool operator==(const Struct& other) const;
        bool operator!=(const Struct& other) const;

    private:
        std::string m_name;
        std::string m_type_name;
        OptionalSize m_byte_pos;
    };

    using Structs = utility::TypeAccessList<Struct, Stream>;
    using NameIndex = NamedContainerInfo<Struct>::NameIndex;

    /// Appends the structs in list order; an entry equal to an earlier one is
    /// ignored, a different one of the same name throws the list's error.
    Stream(const std::string& name,
           const std::string& stream_type_name = {},
           const std::string& description = {},
           const std::vector<Struct>& structs = {});
    /// Copies have their own structs and no watchers.
    Stream(const Stream& other);
    /// Leaves the source with empty texts and no structs.
    Stream(Stream&& other);
    /// Assignments announce nothing and keep the target's watchers.
    Stream& operator=(const Stream& other);
    Stream& operator=(Stream&& other);
    ~Stream() override;

    const std::string& getName() const;
    /// Setting the current name again does nothing.
    void setName(const std::string& name);
    const std::string& getStreamTypeName() const;
    void setStreamTypeName(const std::string& stream_type_name);
    const std::string& getDescription() const;
    void setDescription(const std::string& description);
    const Structs& getStructs() const;
    Structs& getStructs();

    /// The name index of the struct list, kept in the side information.
    const NameIndex& getNamedContainer() const;
    NameIndex& getNamedContainer();

    /// Stream type names, names and the structs in order count; the
    /// description does not.
    bool operator==(const Stream& other) const;
    bool operator!=(const Stream& other) const;

    /// Name check of the struct list: true when the name is taken.
    bool validateContains(const Struct& stream_struct) const;
    /// Struct events of the struct list, passed on as sub-item events.
    void notifyChanged(utility::TypeAccessListEventCode event,
                       Struct& stream_struct,
                       const std::string& info);

private:
    std::string m_name;
    std::string m_stream_type_name;
    std::string m_description;
    Structs m_structs;
};

/// The name index of a stream's struct list.
using NamedContainerInfoStream = NamedContainerInfo<Stream::Struct>;

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_STREAM_H
