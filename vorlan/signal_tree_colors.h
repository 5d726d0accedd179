#ifndef VORLAN_SIGNAL_TREE_COLORS_H
#define VORLAN_SIGNAL_TREE_COLORS_H

#include <QColor>
#include <QString>

/// The editor's status colours. The main window's filters compare row
/// colours by their RGB name, so every part must use exactly these.
namespace vorlan {
namespace colors {

inline QColor Error()
{
    return QColor(0xBC, 0x17, 0x32);
}
inline QColor BadAssignment()
{
    return QColor(0xFF, 0x78, 0x1E);
}
inline QColor Source()
{
    return QColor(0x9D, 0xFF, 0xA5);
}
inline QColor Function()
{
    return QColor(0xD2, 0xDC, 0xFF);
}
inline QColor Constant()
{
    return QColor(0xB8, 0xFF, 0xFF);
}
inline QColor PartlyAssigned()
{
    return QColor(0xE6, 0xFF, 0xE6);
}
/// A parent whose children are all assigned shows the source colour.
inline QColor AllAssigned()
{
    return Source();
}
inline QColor BadChildren()
{
    return QColor(0xFF, 0xE6, 0xD2);
}
inline QColor ReadOnlyCell()
{
    return QColor(0xF0, 0xF0, 0xF0);
}
inline QColor None()
{
    return QColor(Qt::white);
}

/// The status of a row without an assignment.
inline QString NoAssignmentText()
{
    return QStringLiteral("No Assignment");
}

inline bool IsErrorColor(const QColor& oColor)
{
    return oColor.rgb() == Error().rgb();
}

} // namespace colors
} // namespace vorlan

#endif // VORLAN_SIGNAL_TREE_COLORS_H
