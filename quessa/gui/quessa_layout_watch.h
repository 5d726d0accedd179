#ifndef QUESSA_GUI_QUESSA_LAYOUT_WATCH_H
#define QUESSA_GUI_QUESSA_LAYOUT_WATCH_H

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/utility/model_observer_utility.h>

#include <memory>
#include <string>
#include <unordered_set>

/// Watches a file's model for changes that can move the byte positions of
/// its struct types, so that a refresh lays the file out again only after
/// such a change. Changes of texts that have no size (comments, descriptions,
/// units, limits, byte orders, values), renames of types together with the
/// rewritten uses of the old name, and changes of units, streams and stream
/// meta types move nothing; everything else counts, also what it does not
/// know.
///
/// It must be attached before the validated definition of the file, so that
/// it hears of a rename before the uses that the rename rewrites.
class cQuessaLayoutWatch
    : public ddl::dd::utility::ModelObserverUtility<ddl::dd::datamodel::Header, ddl::dd::datamodel::ModelEventCode>,
      public ddl::dd::utility::ModelObserverUtility<ddl::dd::datamodel::DataType, ddl::dd::datamodel::ModelEventCode>,
      public ddl::dd::utility::ModelObserverUtility<ddl::dd::datamodel::EnumType, ddl::dd::datamodel::ModelEventCode>,
      public ddl::dd::utility::ModelObserverUtility<ddl::dd::datamodel::StructType,
                                                    ddl::dd::datamodel::ModelEventCode> {
public:
    explicit cQuessaLayoutWatch(std::shared_ptr<ddl::dd::datamodel::DataDefinition> pModel);
    ~cQuessaLayoutWatch() override;
    cQuessaLayoutWatch(const cQuessaLayoutWatch&) = delete;
    cQuessaLayoutWatch& operator=(const cQuessaLayoutWatch&) = delete;

    /// Whether a change since the last Restart can have moved a position.
    bool HasLayoutChanged() const;
    /// The names types were renamed to since the last Restart.
    const std::unordered_set<std::string>& GetRenamedTo() const;
    /// Forgets what was seen: called after every refresh.
    void Restart();
    /// Counts as a change: for positions changed without an announcement.
    void Touch();

    void modelChanged(ddl::dd::datamodel::ModelEventCode eEvent,
                      ddl::dd::datamodel::Header& oHeader,
                      const std::string& strInfo) override;
    void modelChanged(ddl::dd::datamodel::ModelEventCode eEvent,
                      ddl::dd::datamodel::DataType& oDataType,
                      const std::string& strInfo) override;
    void modelChanged(ddl::dd::datamodel::ModelEventCode eEvent,
                      ddl::dd::datamodel::EnumType& oEnumType,
                      const std::string& strInfo) override;
    void modelChanged(ddl::dd::datamodel::ModelEventCode eEvent,
                      ddl::dd::datamodel::StructType& oStructType,
                      const std::string& strInfo) override;
    void modelRenameReverted(ddl::dd::datamodel::DataType& oDataType, const std::string& strRefused) override;
    void modelRenameReverted(ddl::dd::datamodel::EnumType& oEnumType, const std::string& strRefused) override;
    void modelRenameReverted(ddl::dd::datamodel::StructType& oStructType, const std::string& strRefused) override;

private:
    /// True for an event that moves nothing; records the new name of a
    /// renamed type.
    bool IsNeutral(ddl::dd::datamodel::ModelEventCode eEvent,
                   const std::string& strName,
                   const std::string& strInfo,
                   std::initializer_list<const char*> lstNeutralAttributes);

    std::shared_ptr<ddl::dd::datamodel::DataDefinition> m_pModel;
    bool m_bLayoutChanged = false;
    /// The names types were renamed to since the last Restart.
    std::unordered_set<std::string> m_setRenamedTo;
};

#endif // QUESSA_GUI_QUESSA_LAYOUT_WATCH_H
