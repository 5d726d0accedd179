#ifndef VORLAN_DDL_MANAGER_H
#define VORLAN_DDL_MANAGER_H

#include <ddl/dd/data_definition.h>

#include <tessil/result/result.h>

#include <string>

/// The merged description of every loaded description file, plus one alias
/// struct per predefined data type ("INT8", "FLOAT64", ...) so that signals
/// can be typed with a plain number.
class cDDLManager {
public:
    cDDLManager();

    ddl::dd::DataDefinition& GetDataDefinition();
    const ddl::dd::DataDefinition& GetDataDefinition() const;
    /// Failure text of the most recent failed load or merge.
    const std::string& GetLastError() const;

    /// An empty definition holding only the alias types; always success.
    tessil::result::Result Reset();
    /// Merges the text of a description file; what was taken over before a
    /// conflict stays (the caller rebuilds from its file list).
    tessil::result::Result MergeDDL(const std::string& strDescription);
    /// Replaces the merged definition by the file's (without alias types).
    tessil::result::Result LoadDDL(const std::string& strPath);
    /// The description text of one struct type with all it depends on.
    tessil::result::Result ResolveType(const std::string& strType, std::string& strResult) const;

private:
    ddl::dd::DataDefinition m_oDefinition;
    std::string m_strLastError;
};

#endif // VORLAN_DDL_MANAGER_H
