#ifndef DDL_MAPPING_MAPPING_H
#define DDL_MAPPING_MAPPING_H

// Every public header of the mapping configuration library.

// Header, assignments, triggers, transformations

// Signals, mapping document, consistency checks

// Mapping file format, loading, merging, saving

#endif // DDL_MAPPING_MAPPING_H
