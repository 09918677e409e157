// SPDX-License-Identifier: MIT
#include "sheet/print.hpp"

#include <algorithm>
#include <cups/cups.h>
#include <dlfcn.h>

namespace sheet {
namespace {

// Prints a PDF on the default printer through the CUPS client library, loaded at run time, so a
// machine without it gets a PrintError when printing is asked for. The function table is filled
// once and handed to each step: print_pdf connects, print_on finds the printer and creates the
// job, and send_document streams the bytes into it. CUPS keeps the text of its last error, so each
// step reads that before making another call. Failures leave as PrintError, with the connection
// closed first if there was one.
struct CupsLibrary {
    // decltype takes each type from the CUPS header without using the function, so nothing here
    // has to be linked.
    decltype(&::cupsCancelJob2) cupsCancelJob2;
    decltype(&::cupsCreateJob) cupsCreateJob;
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
    decltype(&::ippErrorString) ippErrorString;
    decltype(&::ippPort) ippPort;
};

// The cast is unchecked: the name and the member passed must belong to the same function.
template <typename Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const CupsLibrary* cups_library() {
    static CupsLibrary api;
    // A static's initializer runs once, even with several threads calling, so a failed load is
    // remembered and not tried again. The library stays open because the table points into it.
    static const bool loaded = [] {
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        // The chain stops at the first name not found; loaded is then false and the half-filled
        // table is never handed out.
        return resolve(library, "cupsCancelJob2", api.cupsCancelJob2) &&
               resolve(library, "cupsCreateJob", api.cupsCreateJob) &&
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
               resolve(library, "ippErrorString", api.ippErrorString) &&
               resolve(library, "ippPort", api.ippPort);
    }();
    return loaded ? &api : nullptr;
}

// As long as CUPS itself waits for a server to answer.
constexpr int CONNECT_MSEC = 30000;
constexpr std::size_t WRITE_CHUNK = 8192;

// A server that wants a password refuses the job; the program never asks for one.
const char* no_password(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// CUPS's own text, or the standard words for its status code when there is none. Any later CUPS
// call may replace both.
std::string last_error(const CupsLibrary& cups) {
    const char* text = cups.cupsLastErrorString();
    return text != nullptr && *text != '\0' ? text : cups.ippErrorString(cups.cupsLastError());
}

bool send_document(const CupsLibrary& cups, http_t* http, const char* name, int job,
                   const std::string& title, const std::string& pdf) {
    // The final 1 marks the job's last document, so the server need not wait for more. CONTINUE
    // means it is ready for the bytes.
    if (cups.cupsStartDocument(http, name, job, title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return false;
    bool ok = true;
    // 20000 bytes go as 8192, 8192 and 3616; the first failed write ends the loop.
    for (std::size_t at = 0; at < pdf.size() && ok; at += WRITE_CHUNK) {
        std::size_t n = std::min(WRITE_CHUNK, pdf.size() - at);
        ok = cups.cupsWriteRequestData(http, pdf.data() + at, n) == HTTP_STATUS_CONTINUE;
    }
    // Finishing reads the server's answer, so it follows a failed write too.
    return cups.cupsFinishDocument(http, name) <= IPP_STATUS_OK_CONFLICTING && ok;
}

std::string print_on(const CupsLibrary& cups, http_t* http, const std::string& pdf,
                     const std::string& title) {
    // A null name asks for the default printer. The result is the caller's own copy, freed below.
    cups_dest_t* dest = cups.cupsGetNamedDest(http, nullptr, nullptr);
    if (dest == nullptr)
        throw PrintError(cups.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                             ? "no default printer"
                             : "no default printer (" + last_error(cups) + ")");
    // Copied, as dest is freed before the message is built.
    std::string where = dest->name;
    int job = cups.cupsCreateJob(http, dest->name, title.c_str(), dest->num_options, dest->options);
    std::string why;
    // CUPS numbers jobs from 1; 0 means none was created, so there is nothing to cancel.
    if (job == 0) {
        why = last_error(cups);
    } else if (!send_document(cups, http, dest->name, job, title, pdf)) {
        // Read before the cancel, which would overwrite the error.
        why = last_error(cups);
        // A job without its document would wait in the queue until the server drops it.
        cups.cupsCancelJob2(http, dest->name, job, 0);
    }
    cups.cupsFreeDests(1, dest);
    if (!why.empty()) throw PrintError("the job was refused (" + why + ")");
    return "job " + std::to_string(job) + " on " + where;
}

} // namespace

std::string print_pdf(const std::string& pdf, const std::string& title) {
    const CupsLibrary* found = cups_library();
    if (found == nullptr) throw PrintError("the CUPS client library is not installed");
    const CupsLibrary& cups = *found;
    // Set before connecting, so that no request falls back on CUPS's own prompt at the terminal.
    cups.cupsSetPasswordCB2(no_password, nullptr);
    // The server's name first: reading it also sets the port that goes with it.
    const char* server = cups.cupsServer();
    http_t* http = cups.httpConnect2(server, cups.ippPort(), nullptr, AF_UNSPEC,
                                     cups.cupsEncryption(), 1, CONNECT_MSEC, nullptr);
    if (http == nullptr) throw PrintError("the print server was not reached");
    // print_on reports failure by throwing, so the connection is closed on both ways out.
    try {
        std::string where = print_on(cups, http, pdf, title);
        cups.httpClose(http);
        return where;
    } catch (...) {
        cups.httpClose(http);
        throw;
    }
}

} // namespace sheet
