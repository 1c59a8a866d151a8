#pragma once

#include <libical/ical.h>

#include <string>

namespace skerrow {

/// The functions of libical that the calendar folder's readers call, loaded when the first `.ics` file is parsed:
/// a start with no calendar folder never needs it.
struct IcalLibrary {
    static constexpr const char* soname = "libical.so.3";

    decltype(&icalcomponent_count_errors) component_count_errors = nullptr;
    decltype(&icalcomponent_free) component_free = nullptr;
    decltype(&icalcomponent_get_description) component_get_description = nullptr;
    decltype(&icalcomponent_get_first_component) component_get_first_component = nullptr;
    decltype(&icalcomponent_get_first_property) component_get_first_property = nullptr;
    decltype(&icalcomponent_get_location) component_get_location = nullptr;
    decltype(&icalcomponent_get_next_component) component_get_next_component = nullptr;
    decltype(&icalcomponent_get_next_property) component_get_next_property = nullptr;
    decltype(&icalcomponent_get_status) component_get_status = nullptr;
    decltype(&icalcomponent_get_summary) component_get_summary = nullptr;
    decltype(&icalcomponent_get_timezone) component_get_timezone = nullptr;
    decltype(&icalcomponent_get_uid) component_get_uid = nullptr;
    decltype(&icalcomponent_isa) component_isa = nullptr;
    decltype(&icaldurationtype_as_int) durationtype_as_int = nullptr;
    decltype(&icalerror_clear_errno) error_clear_errno = nullptr;
    decltype(&icalparameter_get_partstat) parameter_get_partstat = nullptr;
    decltype(&icalparameter_get_tzid) parameter_get_tzid = nullptr;
    decltype(&icalparser_parse_string) parser_parse_string = nullptr;
    decltype(&icalproperty_get_attendee) property_get_attendee = nullptr;
    decltype(&icalproperty_get_due) property_get_due = nullptr;
    decltype(&icalproperty_get_duration) property_get_duration = nullptr;
    decltype(&icalproperty_get_first_parameter) property_get_first_parameter = nullptr;
    decltype(&icalproperty_get_rrule) property_get_rrule = nullptr;
    decltype(&icalproperty_get_url) property_get_url = nullptr;
    decltype(&icalproperty_get_value) property_get_value = nullptr;
    decltype(&icalrecur_iterator_free) recur_iterator_free = nullptr;
    decltype(&icalrecur_iterator_new) recur_iterator_new = nullptr;
    decltype(&icalrecur_iterator_next) recur_iterator_next = nullptr;
    decltype(&icalrecur_iterator_set_start) recur_iterator_set_start = nullptr;
    decltype(&icaltime_as_timet_with_zone) time_as_timet_with_zone = nullptr;
    decltype(&icaltime_from_timet_with_zone) time_from_timet_with_zone = nullptr;
    decltype(&icaltime_is_null_time) time_is_null_time = nullptr;
    decltype(&icaltime_is_utc) time_is_utc = nullptr;
    decltype(&icaltime_is_valid_time) time_is_valid_time = nullptr;
    decltype(&icaltime_null_time) time_null_time = nullptr;
    decltype(&icaltimezone_get_builtin_timezone) timezone_get_builtin_timezone = nullptr;
    decltype(&icaltimezone_get_utc_timezone) timezone_get_utc_timezone = nullptr;
    decltype(&icalvalue_get_datetime) value_get_datetime = nullptr;
    decltype(&icalvalue_get_datetimeperiod) value_get_datetimeperiod = nullptr;
    decltype(&icalvalue_isa) value_isa = nullptr;
    /// Empty when every function above was found; else why no calendar file can be read.
    std::string error;

    /// Loaded once, on the first call, from any thread; a malformed file is then an error of that file, never a
    /// reason for libical to abort.
    static const IcalLibrary& get();
};

}  // namespace skerrow
