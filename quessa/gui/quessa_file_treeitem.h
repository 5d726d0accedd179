#ifndef QUESSA_GUI_QUESSA_FILE_TREEITEM_H
#define QUESSA_GUI_QUESSA_FILE_TREEITEM_H

#include "quessa_layout_watch.h"
#include "quessa_treeitem.h"

#include <ddl/dd/data_definition.h>
#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/datamodel/struct_type.h>
#include <ddl/dd/datamodel/unit.h>
#include <ddl/dd/problem.h>
#include <tessil/filesystem/path.h>
#include <tessil/result/result.h>

#include <QStringList>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

/// The tree node of one open description file (kind ItemFile), a direct
/// child of the root. Holds the path and the modified flag, owns the
/// validated data definition that observes the file's plain model (which is
/// shared with the document core), shows the header as five attribute rows,
/// and serves every item of its file with name lists, look-ups, alignment
/// and bit sizes, unique names and free unit references.
///
/// Every change made through an item of the file ends in SetModified(true),
/// which emits Resize() (every item of the file runs onResetAttributes) and
/// then FileModified().
class cQuessaFileTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    /// Builds the category and entry nodes (the six builders, in order) and
    /// the header rows. The modified flag starts false, unless the byte
    /// positions laid out differ from those the file stored (the console
    /// says which): then the file is modified from the start.
    cQuessaFileTreeItem(const tessil::filesystem::Path& strFilePath,
                        const std::shared_ptr<ddl::dd::datamodel::DataDefinition>& model,
                        QAbstractItemModel* treeModel,
                        cQuessaTreeItem* parent,
                        int position = -1);
    ~cQuessaFileTreeItem() override;

    tessil::filesystem::Path GetFilePath() const;
    /// Stores the path and shows the new file name; the tree model is not told.
    void SetFilePath(const tessil::filesystem::Path& strFilePath);
    /// Stores the flag, emits Resize(), then FileModified(flag); on every
    /// call, also when the flag does not change.
    void SetModified(bool bModified);
    bool IsModified() const;
    /// The "Change date" row takes the header's change date. Always success.
    tessil::result::Result UpdateChangeDate();

    ddl::dd::DataDefinition& GetDataDefinition();
    const ddl::dd::DataDefinition& GetDataDefinition() const;

    /// Data, enum and struct type names in that order; entries equal to a
    /// non-empty excluded name are left out.
    QStringList GetTypeNames(const std::string& strExcludedName) const;
    QStringList GetDataTypeNames() const;
    QStringList GetEnumTypeNames() const;
    QStringList GetStructTypeNames() const;
    QStringList GetStreamMetaTypeNames() const;
    QStringList GetUnitNames() const;
    QStringList GetBaseUnitNames() const;
    QStringList GetPrefixNames() const;

    // Writable model objects by name; empty when there is none.
    std::shared_ptr<ddl::dd::datamodel::DataType> GetDataType(const QString& strName);
    std::shared_ptr<ddl::dd::datamodel::EnumType> GetEnumType(const QString& strName);
    std::shared_ptr<ddl::dd::datamodel::StructType> GetStructType(const QString& strName);
    std::shared_ptr<ddl::dd::datamodel::StreamMetaType> GetStreamMetaType(const QString& strName);
    std::shared_ptr<ddl::dd::datamodel::Unit> GetUnit(const QString& strName);
    std::shared_ptr<ddl::dd::datamodel::BaseUnit> GetBaseUnit(const QString& strName);
    std::shared_ptr<ddl::dd::datamodel::UnitPrefix> GetPrefix(const QString& strName);

    /// Alignment in bytes of a data, enum or struct type: a data type's
    /// default alignment, else its bit size in whole bytes (an enum uses its
    /// data type); a struct type's alignment when set and not 0; else 1.
    size_t GetTypeAlignment(const std::string& strTypeName) const;
    /// The same for the types of any definition (a scratch copy of the
    /// file's, for one).
    static size_t GetTypeAlignment(const ddl::dd::DataDefinition& oDefinition, const std::string& strTypeName);
    /// Bit size of a data or enum type, or serialized bit size of a struct
    /// type; 0 when unknown.
    size_t GetTypeBitSize(const std::string& strTypeName) const;

    /// validate(true) of the data definition.
    void Validate();
    /// Validates, recalculates every position with force, marks modified.
    void CheckAndCorrect();
    /// Recalculates the byte positions of a struct type item's elements and
    /// marks the file modified; null does nothing. A struct type that cannot
    /// be laid out keeps its positions, and the console says why.
    /// Defined with the category builders (it needs the struct item class).
    void SetBytePos(cQuessaTreeItem* pItem);
    std::vector<ddl::dd::Problem> GetProblems() const;
    /// What a save leaves out because the file's language version does not
    /// hold it (the reader takes newer content from an older file, a drop
    /// brings it, the version was switched to an older one): a line per kind
    /// of content naming the first items and how many more, and a line for
    /// the streams whose type the saved file then does not define. Empty
    /// when the file holds nothing beyond its version.
    std::vector<std::string> GetContentLeftOut() const;
    /// The same as one console entry; empty when nothing is left out.
    std::string GetContentLeftOutText() const;
    /// The problems of the file and what a save leaves out: a file that
    /// passes the check opens again as it is now.
    std::vector<ddl::dd::Problem> GetCheckProblems() const;

    /// Why a struct type cannot be laid out: the first type on the way that
    /// has no size.
    struct MissingType {
        std::string strType;
        /// The type is a struct type that contains itself, not an unknown name.
        bool bContainsItself = false;
    };
    /// Struct type name to what it misses.
    using StructTypesWithoutLayout = std::map<std::string, MissingType>;
    /// The struct types of the model that cannot be laid out: an element
    /// type names no data type, enumeration, predefined data type or struct
    /// type, an enumeration whose data type is none of the model's nor a
    /// predefined one, or a struct type that contains itself or cannot be
    /// laid out.
    static StructTypesWithoutLayout FindStructTypesWithoutLayout(const ddl::dd::datamodel::DataDefinition& oModel);
    /// False, with a console line, when the struct type cannot be laid out.
    bool CanBeLaidOut(const std::string& strStructName);
    /// Whether the refresh under way laid the file out again: otherwise no
    /// size or position changed since the last refresh.
    bool HasLayoutMoved() const;

    /// The first of base, base_1, base_2, ... that is not among the names.
    static std::string MakeUniqueName(const std::set<std::string>& setNames, const std::string& strBaseName);
    static std::string MakeUniqueName(const QStringList& lstNames, const std::string& strBaseName);
    /// Fills the reference with the first (base unit, power 1, prefix) pair,
    /// base units outer and prefixes inner, that the unit does not reference
    /// yet (compared as "prefix-baseunit"); false when there is none or the
    /// unit does not exist (the reference is then left alone).
    bool FindUnusedRefUnit(const std::string& strUnitName, ddl::dd::datamodel::Unit::RefUnit& oRefUnit);

    // Category builders: each makes its category node(s) below this file node
    // and one entry item per object of the model, in the container's order.
    // They are defined, together with SetBytePos, in
    // quessa_file_treeitem_categories.cpp next to the item kinds they
    // construct. The constructor calls them in this order, which is the child
    // order of the file node; the results are always success.
    tessil::result::Result BuildUnitNodes(QAbstractItemModel* pTreeModel);
    tessil::result::Result BuildDataTypeNodes(QAbstractItemModel* pTreeModel);
    tessil::result::Result BuildEnumNodes(QAbstractItemModel* pTreeModel);
    tessil::result::Result BuildStructNodes(QAbstractItemModel* pTreeModel);
    tessil::result::Result BuildStreamMetaTypeNodes(QAbstractItemModel* pTreeModel);
    tessil::result::Result BuildStreamNodes(QAbstractItemModel* pTreeModel);

    /// The category node of that kind (ItemBaseUnits ... ItemStreams); null
    /// when there is none.
    cQuessaTreeItem* CategoryNode(int nType) const;
    /// A node for the model's entry of that name below its category node (a
    /// unit with its reference nodes); null for a kind that is no category.
    cQuessaTreeItem* NewEntryNode(cQuessaTreeItem* pCategory, const std::string& strName, int nPosition);
    /// Appends a node for every entry of the model that has none (the check
    /// adds the predefined types and units that are used, a merge or a copy
    /// brings what the merged entries need); true when there was one.
    /// Defined with the category builders.
    bool ShowEntriesWithoutNodes();

    // Restructuring the file. Each changes the model and creates or deletes
    // only the nodes concerned (the tree is never rebuilt), then marks the
    // file modified. Defined in quessa_file_treeitem_edit.cpp.

    /// Removes the entry the node shows from the model, then the node with
    /// its subtree. ERR_INVALID_TYPE (console "Remove %s failed: %s") when
    /// the model refuses; ERR_INVALID_ARG for a node of another file or of a
    /// kind that is not an entry.
    tessil::result::Result RemoveNode(cQuessaTreeItem* pItem);
    /// Adds a new entry with default values below the parent node (a
    /// category, or an entry that has children). ERR_FAILED when the model
    /// refuses the new name.
    tessil::result::Result AddNewNodeWithRef(cQuessaTreeItem* pParent);
    /// Copies the source node's entry (from any open file) to the drop
    /// target in this file, with what it depends on. ERR_INVALID_ARG for a
    /// combination that is not copied; ERR_FAILED when the model refuses,
    /// and then the file holds exactly what it held before.
    tessil::result::Result CopyNode(cQuessaTreeItem* pSource, cQuessaTreeItem* pTarget);
    /// Moves a struct element to the place of a sibling element.
    /// ERR_NOT_IMPL when the nodes are not sibling elements; ERR_FAILED when
    /// the element cannot be taken out.
    tessil::result::Result MoveNode(cQuessaTreeItem* pSource, cQuessaTreeItem* pTarget);
    /// Inserts a copy of the element at the index of the struct type's
    /// element list (the length appends); the list's errors propagate.
    void InsertElement(const std::shared_ptr<ddl::dd::datamodel::StructType>& pStructType,
                       const ddl::dd::datamodel::StructType::Element& oElement,
                       size_t nIndex);

    /// The text of a language version as the "Language version" row shows it.
    static QString VersionText(const ddl::dd::Version& oVersion);
    /// The six choices of the "Language version" row, oldest first.
    static QStringList VersionTexts();

signals:
    void FileModified(bool bIsModified);
    void Resize();
    /// A console warning about this file.
    void SetWarningToConsole(const std::string& desc);

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;

protected:
    /// The five header rows.
    void CreateAttributes(cQuessaAttribute* pRoot) override;

private:
    // Byte positions: the open, and every refresh after a change that can
    // move a position (m_pLayoutWatch), lay out all struct types of the file
    // that can be laid out from their elements alone (stored positions are
    // cleared first), inner struct types first, each once, without a
    // notification per element. Defined in quessa_file_treeitem_layout.cpp.

    /// Clears the byte positions of every struct type but the kept ones,
    /// without notification. With pCleared, appends the cleared positions to
    /// it as a save writes them (an unset one as 0), in the model's order.
    static void ClearBytePositions(ddl::dd::datamodel::DataDefinition& oModel,
                                   const StructTypesWithoutLayout& mapKept,
                                   std::vector<size_t>* pCleared = nullptr);
    /// Takes the model into the data definition: positions are cleared before
    /// its first layout, so that opening lays out each struct type once.
    void LayOutOnOpen();
    /// Lays out every struct type again with cleared positions when a change
    /// since the last layout can have moved one, or when the set of struct
    /// types that cannot be laid out changed.
    void LayOutStructTypes();
    void ReportWithoutLayout(const std::string& strStructName, const MissingType& oMissing);
    /// Compares the positions the file stored (as a save writes them, for
    /// every struct type but the kept ones, in the model's order) with those
    /// laid out now; says, one console line per struct type, which elements
    /// moved from where to where, the first 20 struct types by name and the
    /// rest as a count. True when one moved.
    bool ReportMovedPositions(const std::vector<size_t>& vecStored, const StructTypesWithoutLayout& mapKept);

    /// Why nothing may be added below or dropped on a node of that kind:
    /// stream meta types in a file whose version does not hold them. Empty
    /// when it may.
    std::string StreamMetaTypeRefusal(int nTargetType) const;

    /// The data type of that name, or the data type of the enum type of
    /// that name; empty when there is none.
    static std::shared_ptr<const ddl::dd::datamodel::DataType> DataTypeOf(const ddl::dd::DataDefinition& oDefinition,
                                                                         const std::string& strTypeName);

    bool m_bModified;
    ddl::dd::DataDefinition m_oDataDefinition;
    std::shared_ptr<ddl::dd::datamodel::DataDefinition> m_pModel;
    tessil::filesystem::Path m_strFilePath;
    /// What changed since the last layout.
    std::unique_ptr<cQuessaLayoutWatch> m_pLayoutWatch;
    /// The struct types that could not be laid out at the last layout.
    StructTypesWithoutLayout m_mapWithoutLayout;
    bool m_bLayoutMoved = true;
};

#endif // QUESSA_GUI_QUESSA_FILE_TREEITEM_H
