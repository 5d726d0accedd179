#ifndef VORLAN_TEXT_FIELD_H
#define VORLAN_TEXT_FIELD_H

#include <QLineEdit>
#include <QWidget>

#include <limits>

/// A line edit cuts every text it is given to 32767 characters unless it is
/// told otherwise. Mapping texts (a header description, a name read from a
/// file) may be longer, and a field that shows one must hand it back whole:
/// confirming it unchanged must not change the mapping.
namespace vorlan {
namespace text_field {

/// Before the field is filled: a text set earlier stays cut.
inline void TakeAnyLength(QLineEdit* pEdit)
{
    pEdit->setMaxLength(std::numeric_limits<int>::max());
}

/// Every line edit inside the widget.
inline void TakeAnyLengthInside(QWidget* pRoot)
{
    for (QLineEdit* pEdit : pRoot->findChildren<QLineEdit*>()) {
        TakeAnyLength(pEdit);
    }
}

} // namespace text_field
} // namespace vorlan

#endif // VORLAN_TEXT_FIELD_H
