/*
 * Fills one table of pointers to libical's functions, looked up by name at run time and shared by
 * the whole process. Callers reach libical through that table and must look at its error first, as
 * a function that was not found leaves its pointer null.
 */
#include "Skerrow/Platform/IcalLibrary.h"

#include "SkerrowKit/Support/SharedLibrary.h"

namespace skerrow {

const IcalLibrary& IcalLibrary::get()
{
    // The language runs this initialiser once, and other threads that call meanwhile wait for it
    // to end.
    static const IcalLibrary loaded = [] {
        // This object ends with the lambda while the pointers stay in use, so its destructor must
        // leave the library loaded.
        SharedLibrary library(soname);
        IcalLibrary f;
        // The member's type comes from libical's header, but nothing ties the name in quotes to
        // it: a name paired with the wrong member compiles and is then called with the wrong
        // signature. A new function needs its member in the header and its line here.
        library.bind(f.component_count_errors, "icalcomponent_count_errors");
        library.bind(f.component_free, "icalcomponent_free");
        library.bind(f.component_get_description, "icalcomponent_get_description");
        library.bind(f.component_get_first_component, "icalcomponent_get_first_component");
        library.bind(f.component_get_first_property, "icalcomponent_get_first_property");
        library.bind(f.component_get_location, "icalcomponent_get_location");
        library.bind(f.component_get_next_component, "icalcomponent_get_next_component");
        library.bind(f.component_get_next_property, "icalcomponent_get_next_property");
        library.bind(f.component_get_status, "icalcomponent_get_status");
        library.bind(f.component_get_summary, "icalcomponent_get_summary");
        library.bind(f.component_get_timezone, "icalcomponent_get_timezone");
        library.bind(f.component_get_uid, "icalcomponent_get_uid");
        library.bind(f.component_isa, "icalcomponent_isa");
        library.bind(f.durationtype_as_int, "icaldurationtype_as_int");
        library.bind(f.error_clear_errno, "icalerror_clear_errno");
        library.bind(f.parameter_get_partstat, "icalparameter_get_partstat");
        library.bind(f.parameter_get_tzid, "icalparameter_get_tzid");
        library.bind(f.parser_parse_string, "icalparser_parse_string");
        library.bind(f.property_get_attendee, "icalproperty_get_attendee");
        library.bind(f.property_get_due, "icalproperty_get_due");
        library.bind(f.property_get_duration, "icalproperty_get_duration");
        library.bind(f.property_get_first_parameter, "icalproperty_get_first_parameter");
        library.bind(f.property_get_rrule, "icalproperty_get_rrule");
        library.bind(f.property_get_url, "icalproperty_get_url");
        library.bind(f.property_get_value, "icalproperty_get_value");
        library.bind(f.recur_iterator_free, "icalrecur_iterator_free");
        library.bind(f.recur_iterator_new, "icalrecur_iterator_new");
        library.bind(f.recur_iterator_next, "icalrecur_iterator_next");
        library.bind(f.recur_iterator_set_start, "icalrecur_iterator_set_start");
        // The time functions pass their structures by value, so the header compiled against must
        // have the same layout as the library that the soname loads.
        library.bind(f.time_as_timet_with_zone, "icaltime_as_timet_with_zone");
        library.bind(f.time_from_timet_with_zone, "icaltime_from_timet_with_zone");
        library.bind(f.time_is_null_time, "icaltime_is_null_time");
        library.bind(f.time_is_utc, "icaltime_is_utc");
        library.bind(f.time_is_valid_time, "icaltime_is_valid_time");
        library.bind(f.time_null_time, "icaltime_null_time");
        library.bind(f.timezone_get_builtin_timezone, "icaltimezone_get_builtin_timezone");
        library.bind(f.timezone_get_utc_timezone, "icaltimezone_get_utc_timezone");
        library.bind(f.value_get_datetime, "icalvalue_get_datetime");
        library.bind(f.value_get_datetimeperiod, "icalvalue_get_datetimeperiod");
        library.bind(f.value_isa, "icalvalue_isa");
        // Kept out of the table, as it is called just once, here.
        decltype(&icalerror_set_errors_are_fatal) setErrorsAreFatal = nullptr;
        library.bind(setErrorsAreFatal, "icalerror_set_errors_are_fatal");
        // The setting holds for the whole process and is made before any caller gets the table, so
        // no file is parsed without it.
        if (setErrorsAreFatal) setErrorsAreFatal(0);
        // Read after the last bind, so that it covers every name, the setter's included: one
        // missing function marks the whole library as unusable.
        f.error = library.error();
        return f;
    }();
    return loaded;
}

}  // namespace skerrow
