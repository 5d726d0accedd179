#ifndef QUESSA_GUI_QUESSA_ATTRIBUTE_H
#define QUESSA_GUI_QUESSA_ATTRIBUTE_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <set>
#include <string>

/// One row of an attribute table. Rows form a small tree: a root attribute
/// stands for the whole table and the rows are its children. A parent owns
/// (deletes) its children; an attribute has no Qt parent.
///
/// Value and previous value are a single step of undo: SetValue moves the
/// value into the previous value, RestoreOldValue moves it back.
class cQuessaAttribute : public QObject {
    Q_OBJECT

public:
    /// The editor a row gets (cQuessaAttributeDelegate). 0 and every code
    /// outside 1 to 5 mean "no editor".
    enum AttributeType {
        AttributeText = 1,    ///< line edit
        AttributeList = 2,    ///< combo box of the list values
        AttributeBool = 3,    ///< combo box "true", "false"
        AttributeFloat = 4,   ///< line edit, number with a decimal point
        AttributeInteger = 5  ///< line edit, whole number
    };

    /// With a parent, the new attribute appends itself to the parent's
    /// children. The previous value starts invalid, the list values empty.
    cQuessaAttribute(const int& nType,
                     const QString& strName,
                     const QVariant& vValue,
                     bool bMandatory,
                     bool bEditable,
                     cQuessaAttribute* pParent = nullptr);
    /// Deletes every child. It does not take itself out of its parent's list:
    /// use the parent's RemoveChild for that.
    ~cQuessaAttribute() override;

    void AppendChild(cQuessaAttribute* pChild);
    /// Position 0 to ChildCount(); outside that range the child is appended.
    void InsertChild(cQuessaAttribute* pChild, int nPosition);
    /// Moves a child within the children; rows out of range change nothing.
    void MoveChild(int nFrom, int nTo);
    /// Takes the child at the row out and deletes it; a row out of range
    /// changes nothing.
    void RemoveChild(int nRow);
    /// The child at the row; null for a row out of range.
    cQuessaAttribute* Child(const int& nRow) const;
    int ChildCount() const;
    /// The first child of exactly that name (case-sensitive), else null.
    cQuessaAttribute* FindChild(const QString& strName) const;
    /// The value texts of the children, sorted.
    std::set<std::string> GetChildValues() const;
    /// The position in the parent's children; 0 without a parent.
    int Row() const;
    int ColumnCount() const;

    /// The value for column 0; an invalid QVariant for any other column.
    QVariant GetValue(const int64_t& nColumn) const;
    /// The value before the last SetValue for column 0; invalid otherwise.
    QVariant GetOldValue(const int64_t& nColumn) const;
    /// The value as UTF-8 text.
    std::string GetValueString() const;
    /// Column 0 only: previous value := value, value := the text.
    void SetValue(const int64_t& nColumn, const QString& strValue);
    /// Puts the previous value back when it differs from the value; true when
    /// that changed the value.
    bool RestoreOldValue();

    QVariant GetName() const;
    std::string GetNameString() const;
    int GetType() const;
    void SetType(const int& nType);
    bool IsMandatory() const;
    bool IsEditable() const;
    void SetEditable(bool bEditable);
    /// Stored only when the type is AttributeList at the time of the call.
    void SetListValues(QStringList lstValues);
    /// The list values of an AttributeList row; empty for any other type.
    QStringList GetListValues() const;
    cQuessaAttribute* GetParent() const;

    /// The whole numbers an AttributeInteger row takes; the int range until
    /// set. The range holds 0. strTypeName names the type the range is
    /// that of ("tUInt32"), for the refusal of a text outside it; empty when
    /// the range is the row's own.
    void SetIntegerRange(int64_t nMinimum, uint64_t nMaximum, const QString& strTypeName = QString());
    int64_t GetIntegerMinimum() const;
    uint64_t GetIntegerMaximum() const;
    /// The largest magnitude an AttributeFloat row takes, and the type it is
    /// that of (as for SetIntegerRange); any finite double until set.
    void SetFloatRange(double dLargest, const QString& strTypeName = QString());
    /// An AttributeList row whose editor also takes a typed text: one of the
    /// list values (or nothing, when the row is not mandatory). A text that
    /// is not among them is kept, not replaced by an empty choice.
    void SetTypedChoice(bool bTypedChoice);
    bool IsTypedChoice() const;

    /// Whether the row takes a text committed into it: a whole number in its
    /// range for an AttributeInteger row, a number in its range for an
    /// AttributeFloat row, one of the list values for a typed choice. No row
    /// takes a character that XML can not carry (a pasted control
    /// character). The text the row holds and, for a row that is not
    /// mandatory, the empty text are always taken; so is any other text of
    /// the other rows.
    bool Takes(const QString& strText) const;
    /// The console line that refuses a text the row does not take:
    /// "Can not modify '<row>': '<text>' " and why, for example "is out of
    /// range for tUInt32 (0 to 4294967295)", "is not a whole number", "is not
    /// a number" (with "(decimals are written with a point)" for a text with
    /// a comma), "is not one of park, reverse", "holds a character that XML
    /// can not carry" (the text showing it as "<U+000C>"). Empty when the
    /// row takes it.
    QString RefusalOf(const QString& strText) const;

private:
    cQuessaAttribute* m_pParent;
    QList<cQuessaAttribute*> m_lstChildren;
    QVariant m_vValue;
    QVariant m_vOldValue;
    QString m_strName;
    int m_nType;
    bool m_bMandatory;
    bool m_bEditable;
    QStringList m_lstListValues;
    int64_t m_nIntegerMinimum;
    uint64_t m_nIntegerMaximum;
    QString m_strIntegerRangeType;
    double m_dFloatLargest;
    QString m_strFloatRangeType;
    bool m_bTypedChoice = false;
};

#endif // QUESSA_GUI_QUESSA_ATTRIBUTE_H
