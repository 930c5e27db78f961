#include "lumet/errors.h"

#include <netdb.h>

#include <cerrno>
#include <utility>

namespace lumet {

RaisedError::RaisedError(int32_t number, std::string source, std::string description)
    : std::runtime_error(description),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

std::string GetErrorDescription(int32_t code) {
    switch (code) {
        case 10004:
            return "Interrupted function call.";
        case 10013:
            return "Permission denied.";
        case 10014:
            return "Bad address.";
        case 10022:
            return "Invalid argument.";
        case 10024:
            return "Too many open files.";
        case 10035:
            return "Resource temporarily unavailable.";
        case 10036:
            return "Operation now in progress.";
        case 10037:
            return "Operation already in progress.";
        case 10038:
            return "Socket operation on nonsocket.";
        case 10039:
            return "Destination address required.";
        case 10040:
            return "Message too long.";
        case 10041:
            return "Protocol wrong type for socket.";
        case 10042:
            return "Bad protocol option.";
        case 10043:
            return "Protocol not supported.";
        case 10044:
            return "Socket type not supported.";
        case 10045:
            return "Operation not supported.";
        case 10046:
            return "Protocol family not supported.";
        case 10047:
            return "Address family not supported by protocol family.";
        case 10048:
            return "Address already in use.";
        case 10049:
            return "Cannot assign requested address.";
        case 10050:
            return "Network is down.";
        case 10051:
            return "Network is unreachable.";
        case 10052:
            return "Network dropped connection on reset.";
        case 10053:
            return "Software caused connection abort.";
        case 10054:
            return "Connection reset by peer.";
        case 10055:
            return "No buffer space available.";
        case 10056:
            return "Socket is already connected.";
        case 10057:
            return "Socket is not connected.";
        case 10058:
            return "Cannot send after socket shutdown.";
        case 10060:
            return "Connection timed out.";
        case 10061:
            return "Connection refused.";
        case 10064:
            return "Host is down.";
        case 10065:
            return "No route to host.";
        case 10067:
            return "Too many processes.";
        case 10091:
            return "Network subsystem is unavailable.";
        case 10092:
            return "Winsock.dll version out of range.";
        case 10093:
            return "Successful WSAStartup not yet performed.";
        case 10101:
            return "Graceful shutdown in progress.";
        case 10107:
            return "System call failure.";
        case 10109:
            return "Class type not found.";
        case 11001:
            return "Host not found.";
        case 11002:
            return "Nonauthoritative host not found.";
        case 11003:
            return "This is a nonrecoverable error.";
        case 11004:
            return "Valid name, no data record of requested type.";
        default:
            return "Unknown error.";
    }
}

namespace {

struct ErrnoEntry {
    int err;
    int32_t code;
};

// Linux errno values and the network error numbers callers know them by.
constexpr ErrnoEntry kErrnoTable[] = {
    {EINTR, 10004},           {EACCES, 10013},          {EPERM, 10013},         {EFAULT, 10014},
    {EINVAL, 10022},          {EMFILE, 10024},          {ENFILE, 10024},        {EAGAIN, 10035},
    {EINPROGRESS, 10036},     {EALREADY, 10037},        {ENOTSOCK, 10038},      {EBADF, 10038},
    {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},    {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},      {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},
    {ENETUNREACH, 10051},     {ENETRESET, 10052},       {ECONNABORTED, 10053},  {ECONNRESET, 10054},
    {ENOBUFS, 10055},         {ENOMEM, 10055},          {EISCONN, 10056},       {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},       {EPIPE, 10058},           {ETIMEDOUT, 10060},     {ECONNREFUSED, 10061},
    {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},
};

}  // namespace

int32_t errorFromErrno(int err) {
    if (err == EWOULDBLOCK) return 10035;
    for (const auto& e : kErrnoTable) {
        if (e.err == err) return e.code;
    }
    return 10107;
}

int32_t errorFromLookup(int gaiResult, int err) {
    switch (gaiResult) {
        case 0:
            return 0;
        case EAI_NONAME:
            return 11001;
        case EAI_AGAIN:
            return 11002;
        case EAI_FAIL:
            return 11003;
#ifdef EAI_NODATA
        case EAI_NODATA:
            return 11004;
#endif
#ifdef EAI_ADDRFAMILY
        case EAI_ADDRFAMILY:
            return 11004;
#endif
        case EAI_MEMORY:
            return 10055;
        case EAI_SYSTEM:
            return errorFromErrno(err);
        default:
            return 11003;
    }
}

RaisedError errnoError(int err, const std::string& source) {
    const int32_t code = errorFromErrno(err);
    return RaisedError(code, source, GetErrorDescription(code));
}

}  // namespace lumet
