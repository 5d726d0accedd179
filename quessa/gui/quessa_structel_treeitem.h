#ifndef QUESSA_GUI_QUESSA_STRUCTEL_TREEITEM_H
#define QUESSA_GUI_QUESSA_STRUCTEL_TREEITEM_H

#include "quessa_treeitem.h"

#include <ddl/dd/data_definition.h>
#include <ddl/dd/datamodel/struct_type.h>

#include <memory>
#include <string>

class cQuessaAttribute;

/// Tree node of one element of a struct type (always a child of the struct's
/// item): the seventeen attributes of the element. Columns 1 to 3 show the
/// element's memory size, alignment and serialized bit size.
///
/// The item finds its element by name on every use, so it never holds on to
/// an element that the struct no longer has.
class cQuessaStructElTreeItem : public cQuessaTreeItem {
    Q_OBJECT

public:
    /// Throws std::logic_error when the struct has no element of that name.
    cQuessaStructElTreeItem(const std::shared_ptr<ddl::dd::datamodel::StructType>& pStructType,
                            ddl::dd::DataDefinition* pDataDefinition,
                            const std::string& strElementName,
                            QAbstractItemModel* pTreeModel,
                            cQuessaTreeItem* pParent,
                            int nPosition);
    ~cQuessaStructElTreeItem() override;

    /// Writes the alignment that the "Alignment" row stands for.
    void ApplyAlignment(std::shared_ptr<ddl::dd::datamodel::StructType::Element>& pElement);

public slots:
    void onAttributeModified(cQuessaAttribute* pAttribute) override;
    void onResetAttributes() override;

protected:
    void CreateAttributes(cQuessaAttribute* pRoot) override;

private:
    std::shared_ptr<ddl::dd::datamodel::StructType::Element> FindElement() const;
    /// The rows that follow the rest of the file: byte position and choices.
    void RefreshRows(const ddl::dd::datamodel::StructType::Element& oElement);
    /// The default and limit rows take what the element's type holds.
    void RefreshValueRows(const ddl::dd::datamodel::StructType::Element& oElement);
    void WriteRowValue(std::shared_ptr<ddl::dd::datamodel::StructType::Element>& pElement,
                       cQuessaAttribute* pAttribute);
    void Rename(ddl::dd::datamodel::StructType::Element& oElement, cQuessaAttribute* pAttribute);
    /// Refuses (ddl::dd::Error) to count the element's array by an element
    /// of that name when the saved file would read the name as a fixed size.
    static void CheckCountedBy(const ddl::dd::datamodel::StructType::Element& oElement,
                               const QString& strCountingName);
    void SwitchDynamicArray(ddl::dd::datamodel::StructType::Element& oElement, cQuessaAttribute* pAttribute);
    QStringList OtherElementNames() const;

    /// The numbers columns 1 to 3 show.
    struct Columns {
        bool bLaidOut;
        size_t nByteSize;
        size_t nBitSize;
        size_t nAlignment;
        bool operator!=(const Columns& oOther) const
        {
            return bLaidOut != oOther.bLaidOut || nByteSize != oOther.nByteSize || nBitSize != oOther.nBitSize ||
                   nAlignment != oOther.nAlignment;
        }
    };

    std::shared_ptr<ddl::dd::datamodel::StructType> m_pStructType;
    ddl::dd::DataDefinition* m_pDataDefinition;
    std::string m_strElementName;
    cQuessaAttribute* m_pArraySizeAttribute;
    cQuessaAttribute* m_pUnitAttribute;
    cQuessaAttribute* m_pTypeAttribute;
    cQuessaAttribute* m_pBytePosAttribute;
    cQuessaAttribute* m_pAlignmentAttribute;
    /// "Default value", "Minimum" and "Maximum".
    cQuessaAttribute* m_aValueAttributes[3] = {};
    Columns m_oColumns{};
    bool m_bColumnsShown = false;
};

#endif // QUESSA_GUI_QUESSA_STRUCTEL_TREEITEM_H
