#ifndef QUESSA_GUI_QUESSA_STRUCT_TREEITEM_H
#define QUESSA_GUI_QUESSA_STRUCT_TREEITEM_H

#include "quessa_treeitem.h"

#include <ddl/dd/data_definition.h>
#include <ddl/dd/datamodel/struct_type.h>

#include <QStringList>

#include <memory>

class cQuessaAttribute;

/// Tree node of one struct type: name, version, comment and alignment, one
/// child per element. Columns 1 to 3 show byte size, alignment and bit size.
/// The byte positions of the elements, which the editor treats as derived
/// from the layout, are laid out anew by the file on every refresh
/// (cQuessaFileTreeItem::SetModified) before its items refresh.
class cQuessaStructTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    cQuessaStructTreeItem(const std::shared_ptr<ddl::dd::datamodel::StructType>& pStructType,
                          ddl::dd::DataDefinition* pDataDefinition,
                          QAbstractItemModel* pTreeModel,
                          cQuessaTreeItem* pParent,
                          int nPosition);
    ~cQuessaStructTreeItem() override;

    /// Clears every element's byte position and lays the struct out again,
    /// so every element gets its computed position. Layout errors propagate.
    void SetBytePositions();
    /// SetBytePositions for a struct that can be laid out, with a layout
    /// error reported on the console; a struct that cannot keeps its
    /// positions, and the console says why.
    void RecalculateBytePositions();

    /// The type choices of this struct's elements: the file's type names
    /// without the struct's own name, derived when asked for and kept while
    /// the names do not change.
    QStringList GetElementTypeChoices() const;
    /// Whether the name is among GetElementTypeChoices(), by look-up.
    bool IsElementTypeChoice(const QString& strTypeName) const;

    /// "1" ... "64", then "" for a struct or "<use type alignment>" for an
    /// element.
    static QStringList GetAlignmentValues(bool bForStruct);

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;
    void onResetAttributes() override;

protected:
    void CreateAttributes(cQuessaAttribute* pRoot) override;

private:
    void RefreshColumns();

    std::shared_ptr<ddl::dd::datamodel::StructType> m_pStructType;
    ddl::dd::DataDefinition* m_pDataDefinition;
    mutable QStringList m_lstElementTypeChoices;
    mutable QStringList m_lstTypeNamesUsed;
    mutable QString m_strChoicesName;

    /// The numbers columns 1 to 3 show.
    struct Columns {
        size_t nByteSize;
        size_t nAlignment;
        size_t nBitSize;
        bool operator==(const Columns& oOther) const
        {
            return nByteSize == oOther.nByteSize && nAlignment == oOther.nAlignment && nBitSize == oOther.nBitSize;
        }
    };
    Columns m_oColumns{};
    bool m_bColumnsShown = false;
};

#endif // QUESSA_GUI_QUESSA_STRUCT_TREEITEM_H
