#ifndef TESTS_VORLAN_DEFAULT_LOCALE_H
#define TESTS_VORLAN_DEFAULT_LOCALE_H

// Qt's default locale for one test: the number fields made while it lives
// read and show numbers as a user of that locale types them.

#include <QLocale>
#include <QString>

class cDefaultLocale {
public:
    explicit cDefaultLocale(const QString& strName) : m_oPrevious(QLocale())
    {
        QLocale::setDefault(QLocale(strName));
    }
    ~cDefaultLocale() { QLocale::setDefault(m_oPrevious); }
    cDefaultLocale(const cDefaultLocale&) = delete;
    cDefaultLocale& operator=(const cDefaultLocale&) = delete;

private:
    QLocale m_oPrevious;
};

#endif // TESTS_VORLAN_DEFAULT_LOCALE_H
