#ifndef DDL_DD_DATAMODEL_INFO_MAP_H
#define DDL_DD_DATAMODEL_INFO_MAP_H

#include <ddl/dd/dd_error.h>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace ddl {
namespace dd {
namespace datamodel {

/// The info types of the side information classes. Classes that are never
/// carried by the same kind of object may share an info type (3).
namespace info_type {
constexpr uint8_t validation_info = 0;         ///< ValidationInfo: types, streams, units
constexpr uint8_t validation_service_info = 1; ///< ValidationServiceInfo: the plain definition
constexpr uint8_t type_info = 2;               ///< TypeInfo: data, enumeration and struct types
constexpr uint8_t element_type_info = 3;       ///< ElementTypeInfo: struct elements
constexpr uint8_t named_container_info = 3;    ///< name indexes of struct types and streams
} // namespace info_type

/// A piece of side information on a model object.
class IInfo {
public:
    virtual ~IInfo() = default;
    virtual uint8_t getInfoType() const = 0;
};

/// Base of every concrete side information class T, which derives from Info<T>
/// and declares its info type as `static constexpr uint8_t INFO_TYPE`.
template <typename T>
class Info : public IInfo {
public:
    uint8_t getInfoType() const override { return T::INFO_TYPE; }
};

/// Typed side information of a model object (validation state, layout, name
/// indexes), at most one piece per info type. The model itself neither reads
/// nor writes it.
///
/// Side information belongs to the object, not to its value: a copied or moved
/// object starts with none, and assigning to an object keeps the target's.
class InfoMap {
public:
    InfoMap() = default;
    InfoMap(const InfoMap&) noexcept {}
    InfoMap(InfoMap&&) noexcept {}
    InfoMap& operator=(const InfoMap&) { return *this; }
    InfoMap& operator=(InfoMap&&) noexcept { return *this; }
    virtual ~InfoMap() = default;

    /// The information of that info type, or null. Valid while the entry stays.
    IInfo* getInfo(uint8_t info_type)
    {
        return const_cast<IInfo*>(static_cast<const InfoMap*>(this)->getInfo(info_type));
    }
    const IInfo* getInfo(uint8_t info_type) const
    {
        const Entry* entry = findEntry(info_type);
        return entry != nullptr ? entry->second.get() : nullptr;
    }

    /// The information of class T, or null, also when the entry of T's info
    /// type belongs to another class.
    template <typename T>
    T* getInfo()
    {
        return const_cast<T*>(static_cast<const InfoMap*>(this)->getInfo<T>());
    }
    template <typename T>
    const T* getInfo() const
    {
        const IInfo* info = getInfo(T::INFO_TYPE);
        // Nearly always the entry is of class T itself, which the type
        // identity tells without the search of a dynamic cast.
        if (info != nullptr && typeid(*info) == typeid(T)) {
            return static_cast<const T*>(info);
        }
        return dynamic_cast<const T*>(info);
    }

    /// The information of class T as the shared pointer it was stored with,
    /// or empty; see getInfo.
    template <typename T>
    std::shared_ptr<T> getSharedInfo()
    {
        return std::const_pointer_cast<T>(static_cast<const InfoMap*>(this)->getSharedInfo<T>());
    }
    template <typename T>
    std::shared_ptr<const T> getSharedInfo() const
    {
        const T* info = getInfo<T>();
        if (info == nullptr) {
            return nullptr;
        }
        return std::shared_ptr<const T>(findEntry(T::INFO_TYPE)->second, info);
    }

    /// Stores info under its info type, replacing what was there. Throws Error
    /// ("InfoMap::setInfo") and changes nothing when info is null or its
    /// run-time info type differs from T's.
    template <typename T>
    void setInfo(std::shared_ptr<T> info)
    {
        if (!info) {
            throw Error("InfoMap::setInfo", "Registration not possible, no info given");
        }
        if (static_cast<const IInfo&>(*info).getInfoType() != T::INFO_TYPE) {
            throw Error("InfoMap::setInfo",
                        "Registration not possible, runtime info is differnt then compiletime info");
        }
        if (!m_first.second || m_first.first == T::INFO_TYPE) {
            m_first = Entry(T::INFO_TYPE, std::move(info));
            return;
        }
        if (!m_more) {
            m_more.reset(new std::vector<Entry>());
        }
        for (auto& entry : *m_more) {
            if (entry.first == T::INFO_TYPE) {
                entry.second = std::move(info);
                return;
            }
        }
        m_more->emplace_back(T::INFO_TYPE, std::move(info));
    }

private:
    using Entry = std::pair<uint8_t, std::shared_ptr<IInfo>>;

    const Entry* findEntry(uint8_t info_type) const
    {
        if (m_first.second && m_first.first == info_type) {
            return &m_first;
        }
        if (m_more) {
            for (const auto& entry : *m_more) {
                if (entry.first == info_type) {
                    return &entry;
                }
            }
        }
        return nullptr;
    }

    // An item holds a few kinds of information at most (a struct element
    // one, its layout), and a description has hundreds of thousands of
    // items: the first entry is kept inline, the others in a short list.
    // Entries are never removed, so the inline one is the first stored.
    Entry m_first;
    std::unique_ptr<std::vector<Entry>> m_more;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_INFO_MAP_H
