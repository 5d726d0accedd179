/*
 * Fills a dialog from a mapping header and checks an edited description against what XML can
 * carry. The constructor copies each header field into its line edit and remembers the description
 * as shown. GetDescription reads that edit back, and DescriptionRefusal compares it with the
 * remembered text before it asks the XML library.
 */
#include "header_dialog.h"

#include "text_field.h"

#include <ddl/mapping/map_header.h>

#include <tessil/xml/dom.h>

cDialogHeader::cDialogHeader(const ddl::mapping::MapHeader& oHeader, QWidget* pParent)
    : cTakingDialog(pParent)
{
    m_oUi.setupUi(this);
    vorlan::text_field::TakeAnyLengthInside(this);
    m_oUi.editAuthor->setText(QString::fromStdString(oHeader.getAuthor()));
    m_oUi.editCreationDate->setText(QString::fromStdString(oHeader.getCreationDate()));
    m_oUi.editDdlPaths->setText(QString::fromStdString(oHeader.getDdlPaths()));
    m_oUi.editDescription->setText(QString::fromStdString(oHeader.getDescription()));
    // Remembered so that DescriptionRefusal passes an unedited description, even one that the XML
    // check would refuse.
    m_strShownDescription = m_oUi.editDescription->text();
    m_oUi.editLanguageVersion->setText(QString::fromStdString(oHeader.getLanguageVersion()));
    // Long texts show their beginning, not their end.
    for (QLineEdit* pEdit : {m_oUi.editAuthor, m_oUi.editCreationDate, m_oUi.editDdlPaths, m_oUi.editDescription,
                             m_oUi.editLanguageVersion}) {
        pEdit->setCursorPosition(0);
    }
}

QString cDialogHeader::GetDescription() const
{
    return m_oUi.editDescription->text();
}

QString cDialogHeader::DescriptionRefusal() const
{
    const std::string strDescription = GetDescription().toStdString();
    if (GetDescription() == m_strShownDescription || tessil::xml::isCarriedByXml(strDescription)) {
        return QString();
    }
    // The field's label names it, and the quoted text is what markCharactersXmlCannotCarry makes
    // of the description.
    return QString("%1: '%2' holds a character that XML can not carry")
        .arg(m_oUi.nameDescription->text(),
             QString::fromStdString(tessil::xml::markCharactersXmlCannotCarry(strDescription)));
}
