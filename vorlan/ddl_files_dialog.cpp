#include "ddl_files_dialog.h"

#include "application.h"
#include "ddl_model.h"
#include "prompt.h"

#include <QDebug>
#include <QMessageBox>

cDialogDDL::cDialogDDL(cDDLModel* pModel, QWidget* pParent)
    : QDialog(pParent), m_pModel(pModel), m_pPrompt(cPrompt::Default())
{
    m_oUi.setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle("DDL Manager");
    connect(m_oUi.btnAdd, &QPushButton::released, this, &cDialogDDL::onAddClicked);
    connect(m_oUi.btnRemove, &QPushButton::released, this, &cDialogDDL::onRemoveClicked);
    connect(m_oUi.btnClose, &QPushButton::released, this, &cDialogDDL::onCloseClicked);
    m_oUi.listView->setModel(m_pModel);
    connect(m_pModel, &cDDLModel::ddlimportfailed, this, &cDialogDDL::onDdlimportfailed);
}

void cDialogDDL::SetPrompt(cPrompt* pPrompt)
{
    m_pPrompt = pPrompt;
}

void cDialogDDL::onAddClicked()
{
    const QStringList lstFiles = m_pPrompt->GetOpenFileNames(this, "Choose descriptions", QString(),
                                                             "Description files (*.description)");
    qDebug() << "listfiles: " << lstFiles;
    for (const QString& strFile : lstFiles) {
        m_oUi.listView->setCurrentIndex(m_pModel->AddFile(strFile));
    }
}

void cDialogDDL::onRemoveClicked()
{
    m_pModel->removeRows(m_oUi.listView->currentIndex().row(), 1);
}

void cDialogDDL::onCloseClicked()
{
    close();
}

void cDialogDDL::onDdlimportfailed(const QStringList& error)
{
    // The list holds every failure since the last successful import; this
    // one is the last. One box per failure, naming its file.
    const QString strReason = cApplication::ImportFailureReason(error.isEmpty() ? QString() : error.last());
    // Not modal and not through the prompt: the box only informs, and the
    // user may keep working while it is open.
    auto* pBox = new QMessageBox(this);
    pBox->setIcon(QMessageBox::Information);
    pBox->setWindowTitle("DDL Import Failed");
    pBox->setText("DDL Import failed with error:\n'" + m_pModel->GetFailedFile() + "': " + strReason);
    pBox->setModal(false);
    pBox->show();
}
