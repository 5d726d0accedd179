#ifndef DDL_MAPPING_MAPPING_H
#define DDL_MAPPING_MAPPING_H

// Every public header of the mapping configuration library.

// Header, assignments, triggers, transformations
#include <ddl/mapping/map_assignment.h>
#include <ddl/mapping/map_header.h>
#include <ddl/mapping/map_transformation.h>
#include <ddl/mapping/map_trigger.h>

// Signals, mapping document, consistency checks
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_signal_name.h>
#include <ddl/mapping/map_source.h>
#include <ddl/mapping/map_target.h>

// Mapping file format, loading, merging, saving
#include <ddl/mapping/map_number_format.h>

#endif // DDL_MAPPING_MAPPING_H
