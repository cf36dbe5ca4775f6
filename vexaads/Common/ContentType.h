/*
 * Gives MIME type strings as compile-time constants, ready for a Content-Type header.
 */
#pragma once
// Content-type names; the JSON post sends Application_Json.
namespace VexaAds {

struct ContentType {
    static constexpr const char* Text_Plain = "text/plain";
    static constexpr const char* Application_Json = "application/json";
    static constexpr const char* Application_Octet_Stream = "application/octet-stream";
    static constexpr const char* Www_Form_Urlencoded = "application/x-www-form-urlencoded";
    // The charset is part of the string and only declares the encoding; the body must already be
    // encoded that way by whoever sends it.
    static constexpr const char* Www_Form_GB2312 = "application/x-www-form-urlencoded;charset=gb2312";
    static constexpr const char* Www_Form_Utf8 = "application/x-www-form-urlencoded;charset=utf-8";
    static constexpr const char* Multipart_Form_Data = "multipart/form-data";
};

}  // namespace VexaAds
