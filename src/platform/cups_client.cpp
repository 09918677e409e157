// SPDX-License-Identifier: MIT
#include "platform/cups_client.hpp"

#include "platform/interrupt.hpp"

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>

namespace platform {
namespace {

// The CUPS client library is loaded the first time something is printed, not at start-up: a
// run that prints nothing neither maps it and its many dependencies nor needs it installed.
struct CupsLibrary {
    decltype(&::cupsCancelJob2) cupsCancelJob2;
    decltype(&::cupsCreateJob) cupsCreateJob;
    decltype(&::cupsDoRequest) cupsDoRequest;
    decltype(&::cupsEncryption) cupsEncryption;
    decltype(&::cupsFinishDocument) cupsFinishDocument;
    decltype(&::cupsFreeDests) cupsFreeDests;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest;
    decltype(&::cupsLastError) cupsLastError;
    decltype(&::cupsLastErrorString) cupsLastErrorString;
    decltype(&::cupsServer) cupsServer;
    decltype(&::cupsSetPasswordCB2) cupsSetPasswordCB2;
    decltype(&::cupsStartDocument) cupsStartDocument;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData;
    decltype(&::httpClose) httpClose;
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::httpError) httpError;
    decltype(&::httpGetStatus) httpGetStatus;
    decltype(&::httpSetTimeout) httpSetTimeout;
    decltype(&::ippDelete) ippDelete;
    decltype(&::ippErrorString) ippErrorString;
    decltype(&::ippGetStatusCode) ippGetStatusCode;
    decltype(&::ippNewRequest) ippNewRequest;
    decltype(&::ippPort) ippPort;
};

template <typename Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library, or nullptr when it is not installed.
const CupsLibrary* cups_library() {
    static CupsLibrary api;
    static const bool loaded = [] {
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        return resolve(library, "cupsCancelJob2", api.cupsCancelJob2) &&
               resolve(library, "cupsCreateJob", api.cupsCreateJob) &&
               resolve(library, "cupsDoRequest", api.cupsDoRequest) &&
               resolve(library, "cupsEncryption", api.cupsEncryption) &&
               resolve(library, "cupsFinishDocument", api.cupsFinishDocument) &&
               resolve(library, "cupsFreeDests", api.cupsFreeDests) &&
               resolve(library, "cupsGetNamedDest", api.cupsGetNamedDest) &&
               resolve(library, "cupsLastError", api.cupsLastError) &&
               resolve(library, "cupsLastErrorString", api.cupsLastErrorString) &&
               resolve(library, "cupsServer", api.cupsServer) &&
               resolve(library, "cupsSetPasswordCB2", api.cupsSetPasswordCB2) &&
               resolve(library, "cupsStartDocument", api.cupsStartDocument) &&
               resolve(library, "cupsWriteRequestData", api.cupsWriteRequestData) &&
               resolve(library, "httpClose", api.httpClose) &&
               resolve(library, "httpConnect2", api.httpConnect2) &&
               resolve(library, "httpError", api.httpError) &&
               resolve(library, "httpGetStatus", api.httpGetStatus) &&
               resolve(library, "httpSetTimeout", api.httpSetTimeout) &&
               resolve(library, "ippDelete", api.ippDelete) &&
               resolve(library, "ippErrorString", api.ippErrorString) &&
               resolve(library, "ippGetStatusCode", api.ippGetStatusCode) &&
               resolve(library, "ippNewRequest", api.ippNewRequest) &&
               resolve(library, "ippPort", api.ippPort);
    }();
    return loaded ? &api : nullptr;
}

// How long to wait for the print server to accept the connection, and to answer a request: a
// server that accepts and never answers must not hold the level, nor a stop.
constexpr int CONNECT_MSEC = 5000;
constexpr std::chrono::milliseconds MOST_SILENCE{5000};
// While it waits for an answer, CUPS asks this often whether to go on.
constexpr double WAIT_SLICE_SECONDS = 0.2;
constexpr std::size_t WRITE_CHUNK = 8192;

// How long the print server has been silent, told by CUPS's calls while it waits: they come
// every slice while no answer comes, so a longer gap between two means an answer came.
struct Silence {
    using Clock = std::chrono::steady_clock;
    Clock::time_point since;
    Clock::time_point last_call;
    bool waiting = false;
    bool gave_up = false;
};

int keep_waiting(http_t*, void* data) {
    auto* silence = static_cast<Silence*>(data);
    const auto slice = std::chrono::duration_cast<Silence::Clock::duration>(
        std::chrono::duration<double>(WAIT_SLICE_SECONDS));
    auto now = Silence::Clock::now();
    if (!silence->waiting || now - silence->last_call > 2 * slice) silence->since = now - slice;
    silence->waiting = true;
    silence->last_call = now;
    if (stop_requested() || now - silence->since >= MOST_SILENCE) {
        silence->gave_up = true;
        return 0;
    }
    return 1;
}

// The program runs under curses: CUPS must never ask for a password on the terminal. A server
// that wants one refuses the job, and the level goes to its file.
const char* no_password(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

std::string last_error(const CupsLibrary& cups) {
    const char* text = cups.cupsLastErrorString();
    return text != nullptr && *text != '\0' ? text : cups.ippErrorString(cups.cupsLastError());
}

// What the print server did with the last request that came to nothing: hung up (CUPS reads
// bytes that are no HTTP answer as none, so garbage followed by the close is the same), an
// answer that is no IPP, or an HTTP or IPP error; empty when it answered without an error.
std::string what_server_did(const CupsLibrary& cups, http_t* http) {
    http_status_t status = cups.httpGetStatus(http);
    if (status == HTTP_STATUS_ERROR)
        return cups.httpError(http) == EINVAL ? "print server's answer was not IPP"
                                              : "print server hung up without answering";
    if (status >= HTTP_STATUS_MULTIPLE_CHOICES)
        return "print server answered HTTP " + std::to_string(static_cast<int>(status));
    if (cups.cupsLastError() > IPP_STATUS_OK_CONFLICTING)
        return "print server: " + last_error(cups);
    return {};
}

// Why no default destination was found. The lookup always reports "not found", whatever the
// server did, so the server's default is asked for once more to learn what happened.
std::string why_no_default(const CupsLibrary& cups, http_t* http) {
    ipp_t* answer = cups.cupsDoRequest(http, cups.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    bool not_found =
        answer != nullptr && cups.ippGetStatusCode(answer) == IPP_STATUS_ERROR_NOT_FOUND;
    std::string what = not_found ? "" : what_server_did(cups, http);
    if (answer != nullptr) cups.ippDelete(answer);
    return what.empty() ? "no default printer" : what;
}

Delivery refused(const std::string& why) {
    Delivery d;
    d.reason = "job refused (" + why + ")";
    return d;
}

// A job the server did not take: refused in its answer, or no answer at all.
Delivery not_taken(const CupsLibrary& cups, http_t* http) {
    if (cups.httpGetStatus(http) != HTTP_STATUS_ERROR) return refused(last_error(cups));
    Delivery d;
    d.reason = what_server_did(cups, http);
    return d;
}

// Sends the document of an open job; true when the server took all of it.
bool send_document(const CupsLibrary& cups, http_t* http, const char* name, int job_id,
                   const std::string& title, const char* format, const std::string& bytes) {
    if (cups.cupsStartDocument(http, name, job_id, title.c_str(), format, 1) !=
        HTTP_STATUS_CONTINUE)
        return false;
    bool ok = true;
    for (std::size_t at = 0; at < bytes.size() && ok; at += WRITE_CHUNK) {
        std::size_t n = std::min(WRITE_CHUNK, bytes.size() - at);
        ok = cups.cupsWriteRequestData(http, bytes.data() + at, n) == HTTP_STATUS_CONTINUE;
    }
    // Finishing also reads the server's answer, so it is needed after a failed write too. It
    // reports success when the server hung up instead of answering: that shows in the status.
    ipp_status_t answer = cups.cupsFinishDocument(http, name);
    return ok && answer <= IPP_STATUS_OK_CONFLICTING &&
           cups.httpGetStatus(http) != HTTP_STATUS_ERROR;
}

// One job on the default destination, with the destination's own options as lp would use them.
Delivery silent_server() {
    Delivery d;
    d.reason = stop_requested() ? "printing stopped" : "print server did not answer";
    return d;
}

Delivery print_on(const CupsLibrary& cups, http_t* http, const Silence& silence,
                  const std::string& title, const char* format, const std::string& bytes) {
    cups_dest_t* dest = cups.cupsGetNamedDest(http, nullptr, nullptr);
    if (dest == nullptr && silence.gave_up) return silent_server();
    if (dest == nullptr) {
        Delivery d;
        d.reason = why_no_default(cups, http);
        return silence.gave_up ? silent_server() : d;
    }
    Delivery d;
    d.destination = dest->name;
    d.job_id =
        cups.cupsCreateJob(http, dest->name, title.c_str(), dest->num_options, dest->options);
    if (d.job_id == 0) {
        d = silence.gave_up ? silent_server() : not_taken(cups, http);
    } else if (!send_document(cups, http, dest->name, d.job_id, title, format, bytes)) {
        Delivery failed = not_taken(cups, http);
        // A job left without its document would sit in the queue until the server drops it;
        // a server that went silent would not hear the cancel either.
        if (!silence.gave_up) cups.cupsCancelJob2(http, dest->name, d.job_id, 0);
        d = silence.gave_up ? silent_server() : failed;
    } else {
        d.sent = true;
    }
    cups.cupsFreeDests(1, dest);
    return d;
}

} // namespace

Delivery print_document(const std::string& title, const char* format, const std::string& bytes) {
    const CupsLibrary* found = cups_library();
    if (found == nullptr) {
        Delivery d;
        d.reason = "the CUPS client library is not installed";
        return d;
    }
    const CupsLibrary& cups = *found;
    cups.cupsSetPasswordCB2(no_password, nullptr);
    // The server's name is read first: reading it also sets the port that goes with it.
    const char* server = cups.cupsServer();
    http_t* http = cups.httpConnect2(server, cups.ippPort(), nullptr, AF_UNSPEC,
                                     cups.cupsEncryption(), 1, CONNECT_MSEC, stop_flag());
    if (http == nullptr) {
        Delivery d;
        d.reason = stop_requested() ? "printing stopped" : "print server not reached";
        return d;
    }
    Silence silence;
    cups.httpSetTimeout(http, WAIT_SLICE_SECONDS, keep_waiting, &silence);
    Delivery d = print_on(cups, http, silence, title, format, bytes);
    cups.httpClose(http);
    return d;
}

} // namespace platform
