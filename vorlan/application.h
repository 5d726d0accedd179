#ifndef VORLAN_APPLICATION_H
#define VORLAN_APPLICATION_H

#include "ddl_manager.h"

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/mapping/map_configuration.h>

#include <tessil/result/result.h>

#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <string>

namespace ddl {
namespace mapping {
class MapAssignment;
class MapHeader;
class MapTarget;
class MapTransformationBase;
} // namespace mapping
} // namespace ddl

class cDDLModel;
class cTransformationModel;
class cTriggerModel;
class cSourceModel;
class cTargetModel;
class cAssignmentModel;
class cDetailedTargetModel;
class cElementItem;

/// The mapping editor's document object: owns the open mapping, the merged
/// description of all loaded description files and every item model the
/// windows show. Each edit goes through the mapping library, refreshes the
/// models that can have changed and reports through the signals below.
class cApplication : public QObject {
    Q_OBJECT

public:
    using EnumTypes = ddl::dd::datamodel::DataDefinition::EnumTypes;
    using StructTypes = ddl::dd::datamodel::DataDefinition::StructTypes;

    explicit cApplication(QObject* parent = nullptr);
    ~cApplication() override;

    cApplication(const cApplication&) = delete;
    cApplication& operator=(const cApplication&) = delete;

    // Models.
    cDDLModel* GetDDLModel() const;
    cTransformationModel* GetTransformationModel() const;
    cSourceModel* GetSourceModel() const;
    cTargetModel* GetTargetModel() const;
    /// Null until the trigger model is part of the build.
    cTriggerModel* GetTriggerModel() const;
    cDetailedTargetModel* GetDetailedTargetModel() const;
    cAssignmentModel* GetAssignmentModel() const;

    // Document and description.
    ddl::mapping::MapConfiguration& GetMappingConfiguration();
    const ddl::mapping::MapHeader& GetHeader() const;
    const ddl::dd::DataDefinition& GetDataDefinition() const;
    const cDDLManager& GetDDLManager() const;
    /// Texts of the description imports that failed since the last success.
    const QStringList& GetImportErrors() const;
    /// One of those texts as a reason to show: a file that is not XML has
    /// its message twice ("X - X"), which is said once.
    static QString ImportFailureReason(const QString& strError);
    /// The unsaved-changes state last announced through modifiedChanged:
    /// set by every change of the document (header and description files
    /// included), cleared only by a load and a successful save.
    bool IsModified() const;
    /// The file of the document in native separators (title, Save target),
    /// absolute and without "." or ".." elements; empty for a new document.
    /// A load whose content the document takes over and a successful save
    /// make their path current.
    const QString& GetCurrentFile() const;
    void SetCurrentFile(const QString& strPath);
    /// Whether a LoadMapping result means the document holds the file now:
    /// success, a failed description check, or another failed check after
    /// which the document took the content over.
    static bool CountsAsLoaded(const tessil::result::Result& oResult);

    /// While one exists, description-file changes leave the unsaved-changes
    /// state as it was: the description files of the command line, and the
    /// rebuild that undoes a failed import.
    class tKeepModified {
    public:
        explicit tKeepModified(cApplication* pApplication);
        ~tKeepModified();
        tKeepModified(const tKeepModified&) = delete;
        tKeepModified& operator=(const tKeepModified&) = delete;

    private:
        cApplication* m_pApplication;
    };

    // Queries.
    QStringList GetStructTypeNames() const;
    QStringList GetTransformationNames() const;
    ddl::mapping::MapTransformationBase* GetTransformation(const QString& strName);
    QStringList GetSourceNames() const;
    QStringList GetTargetNames() const;
    EnumTypes GetEnums() const;
    StructTypes GetStructs() const;
    std::shared_ptr<const ddl::dd::datamodel::StructType> GetStruct(const QString& strType) const;
    QString GetSignalType(const QString& strName) const;
    bool IsSignalValid(const QString& strName) const;
    QStringList GetErrors() const;

    // Document operations.
    /// Opens the mapping file with its companion description, which lies
    /// where the mapping file really is (behind a link); one that is there
    /// but cannot be read is reported by the description list. A file that
    /// cannot be read, or whose references are wrong, changes nothing but
    /// the reported error list; one that does not fit the description is
    /// taken over with the description check's failure.
    tessil::result::Result LoadMapping(const QString& strPath);
    /// Writes the mapping and then its companion description file, next to
    /// where the mapping file really is (behind a link). A target
    /// that is read-only refuses the save before anything is written. A file
    /// that cannot be written gives a result whose description is the reason
    /// to show (ERR_INVALID_FILE for the mapping, ERR_FAILED for the
    /// companion, after which the document stays modified); a mapping that
    /// fails its checks gives the check's result, without a description.
    tessil::result::Result SaveMapping(const QString& strPath);
    tessil::result::Result ResetMapping();
    tessil::result::Result AddSource(const QString& strName, const QString& strType);
    tessil::result::Result AddTarget(const QString& strName, const QString& strType);
    tessil::result::Result RemoveSource(const QString& strName);
    tessil::result::Result RemoveTarget(const QString& strName);
    tessil::result::Result AddTransformation(const QString& strName, const QString& strType);
    tessil::result::Result RemoveTransformation(const QString& strName);
    tessil::result::Result RenameSignal(const QString& strOldName, const QString& strNewName);
    /// Writes the header's description; a changed text marks the document
    /// modified.
    tessil::result::Result SetHeaderDescription(const QString& strDescription);
    tessil::result::Result SetSignalType(const QString& strName, const QString& strType);

    // Assignment operations; paths are full element paths of the trees.
    tessil::result::Result Connect(const QString& strTargetPath,
                                   const QString& strSourcePath,
                                   const QString& strTransformation);
    tessil::result::Result SetConstant(const QString& strTargetPath, const QString& strValue);
    tessil::result::Result SetTriggerCounter(const QString& strTargetPath, const QString& strModulo);
    tessil::result::Result SetSimulationTime(const QString& strTargetPath);
    tessil::result::Result SetReceived(const QString& strTargetPath, const QString& strSignal);
    tessil::result::Result RemoveAssignment(const QString& strTargetPath);
    tessil::result::Result Disconnect(const QStringList& lstTargetPaths);
    void ClearAssignments();
    tessil::result::Result AutoConnect();

    // Description operations.
    tessil::result::Result ResetDDL();
    tessil::result::Result AddDDL(const QString& strPath);
    /// Hands the merged description to the document and refreshes; the
    /// document counts as modified (unless a tKeepModified exists).
    tessil::result::Result ApplyDDL();

signals:
    void mappingChanged(QStringList lstErrors);
    void modifiedChanged(bool bModified);
    /// Answered by a receiver connected directly; false without one.
    bool askForOverride();
    /// A signal was not added, for the reason given (the document's own
    /// text); nothing changed.
    void addRefused(const QString& strReason);
    /// A signal kept its name, for the reason given (the document's own
    /// text); nothing changed. It may be sent while an in-place editor is
    /// committing its text.
    void renameRefused(const QString& strReason);
    /// An assignment was refused before the document saw it, for the
    /// reason given; nothing changed.
    void assignmentRefused(const QString& strReason);

public slots:
    void onMappingChanged(bool bModified = true);
    /// What onMappingChanged does after a signal of a tree was renamed,
    /// with the trees' rows renamed in place instead of rebuilt.
    void onSignalRenamed(const QString& strOldName, const QString& strNewName);

private:
    tessil::result::Result AssignWithOverride(cElementItem* pItem,
                                              const ddl::mapping::MapAssignment& oAssignment);
    /// Builds an assignment for the target element, fills it and assigns it
    /// with the override question; ends with the error report.
    tessil::result::Result AssignTo(
        const QString& strTargetPath,
        const std::function<tessil::result::Result(ddl::mapping::MapAssignment&)>& fnFill);
    static const ddl::mapping::MapAssignment* FindAssignment(const ddl::mapping::MapTarget& oTarget,
                                                             const std::string& strTo);
    /// Removes one element's assignment without any refresh; notes whether
    /// the removal needs the full refresh (invalid or undefined element) and
    /// whether there was an assignment to remove.
    tessil::result::Result RemoveOne(const QString& strTargetPath, bool& bNeedsFullRefresh, bool& bAttempted);
    void RefreshAfterRemoval(bool bRemoved, bool bNeedsFullRefresh);
    /// Target leaf to the one visible source element whose path ends with
    /// "." and the target's path in its signal.
    QVector<QPair<cElementItem*, QString>> FindAutoConnections() const;
    tessil::result::Result AutoConnectOne(cElementItem* pItem, const QString& strSource);
    cElementItem* FindTargetElement(const QString& strPath) const;
    /// False, after addRefused, for an empty name or the placeholder type.
    bool CanAddSignal(const QString& strName, const QString& strType);
    /// What follows the document's refusal of a new signal.
    void RefuseAdd();
    /// Gives the document the merged description without announcing a change.
    void GiveDescriptionToDocument();
    /// The document keeps its content, description and flags, and takes
    /// over the error list of a document whose load failed.
    void TakeErrorList(ddl::mapping::MapConfiguration& oFailed);
    void ReportErrors();
    void SetModified(bool bModified);
    /// onMappingChanged after the trees: every other model (the triggers
    /// only with bTriggers), the error report and the modified state.
    void RefreshAfterChange(bool bModified, bool bTriggers);
    void RefreshAssignments();
    void ClearTriggers();
    void ReloadTriggers();
    void RefreshTriggers();

    cDDLManager m_oDDLManager;
    ddl::mapping::MapConfiguration m_oMapping;
    cDDLModel* m_pDDLModel = nullptr;
    cTransformationModel* m_pTransformationModel = nullptr;
    cTriggerModel* m_pTriggerModel = nullptr;
    QStringList m_lstImportErrors;
    cSourceModel* m_pSourceModel = nullptr;
    cTargetModel* m_pTargetModel = nullptr;
    cAssignmentModel* m_pAssignmentModel = nullptr;
    cDetailedTargetModel* m_pDetailedTargetModel = nullptr;
    bool m_bModified = false;
    QString m_strCurrentFile;
    int m_nKeepModified = 0;
};

#endif // VORLAN_APPLICATION_H
