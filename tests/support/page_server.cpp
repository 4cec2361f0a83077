#include "support/page_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <initializer_list>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "text/gbk_string.h"

namespace zorvqi::testing {
namespace {

// One canned answer; a non-empty location makes it a redirect, and the other fields then go
// unused.
struct Route {
  std::string body;
  std::string contentType;
  std::string contentEncoding;
  std::string location;
  std::string cookie;  // set: `body` only for a request carrying it, else `loginForm`
  std::string loginForm;
};

// Splits the header at each ';', drops leading spaces from each item and compares it whole: "a=1;
// sid=x" carries "sid=x", but "sid=xy" or "sid=x " does not.
bool carriesCookie(const std::string& cookieHeader, const std::string& pair) {
  std::size_t start = 0;
  while (start <= cookieHeader.size()) {
    const std::size_t end = std::min(cookieHeader.find(';', start), cookieHeader.size());
    std::string item = cookieHeader.substr(start, end - start);
    item.erase(0, item.find_first_not_of(' '));
    if (item == pair) return true;
    // After the last item end is size(), so start becomes size()+1 and the loop ends.
    start = end + 1;
  }
  return false;
}

// Owns a key and its certificate; both OpenSSL free functions take null, so an unused Certificate
// is destroyed without effect.
struct Certificate {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  ~Certificate() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

using Extensions = std::initializer_list<std::pair<int, const char*>>;

// A one-day certificate named `commonName` with `extensions` (nid and value), signed by
// `issuer`'s key, or by its own without one.
void makeCertificate(Certificate& made, const char* commonName, const Certificate* issuer,
                     Extensions extensions) {
  made.key = EVP_EC_gen("P-256");
  made.cert = X509_new();
  if (!made.key || !made.cert) throw std::runtime_error("page server: cannot make a key");
  X509_set_version(made.cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(made.cert), issuer ? 2 : 1);
  X509_gmtime_adj(X509_getm_notBefore(made.cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(made.cert), 24 * 3600);
  X509_set_pubkey(made.cert, made.key);
  X509_NAME* name = X509_get_subject_name(made.cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                             -1, 0);
  X509* issuerCert = issuer ? issuer->cert : made.cert;
  X509_set_issuer_name(made.cert, X509_get_subject_name(issuerCert));
  for (const auto& [nid, value] : extensions) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuerCert, made.cert, nullptr, nullptr, 0);
    // Builds the extension from its text form, such as "critical,CA:TRUE", with the issuer and
    // subject set in the context.
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("page server: cannot make an extension");
    X509_add_ext(made.cert, extension, -1);
    X509_EXTENSION_free(extension);
  }
  if (X509_sign(made.cert, issuer ? issuer->key : made.key, EVP_sha256()) == 0)
    throw std::runtime_error("page server: cannot sign");
}

// Copies the PEM text out of the memory BIO before freeing it, because the data pointer belongs to
// the BIO.
std::string pemOf(X509* cert) {
  BIO* memory = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(memory, cert);
  char* data = nullptr;
  const long length = BIO_get_mem_data(memory, &data);
  std::string pem(data, static_cast<std::size_t>(length));
  BIO_free(memory);
  return pem;
}

}  // namespace

// Shared by the test thread and the server thread; routes and requests are touched only while
// mutex is held.
struct PageServer::State {
  bool secure = false;
  Certificate authority;
  Certificate certificate;
  std::unique_ptr<httplib::Server> server;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  std::map<std::string, Route> routes;
  std::vector<ServedRequest> requests;

  void answer(const httplib::Request& request, httplib::Response& response) {
    // Headers are copied before the lock; every request is recorded, even one that ends in 404.
    ServedRequest served{request.method, request.path, {}, request.body};
    for (const auto& [name, value] : request.headers) served.headers.emplace(name, value);
    std::lock_guard<std::mutex> lock(mutex);
    requests.push_back(served);
    const auto found = routes.find(request.path);
    if (found == routes.end()) {
      response.status = 404;
      response.set_content("missing", "text/plain");
      return;
    }
    const Route& route = found->second;
    if (!route.location.empty()) {
      response.set_redirect(route.location);
      return;
    }
    if (!route.contentEncoding.empty()) response.set_header("Content-Encoding", route.contentEncoding);
    // A route without a cookie always answers its body; with one, a request lacking the pair gets
    // loginForm.
    const bool loggedOut = !route.cookie.empty() && !carriesCookie(served.header("Cookie"), route.cookie);
    response.set_content(loggedOut ? route.loginForm : route.body, route.contentType.c_str());
  }
};

PageServer::PageServer(Scheme scheme) : state_(std::make_unique<State>()) {
  state_->secure = scheme != Scheme::Http;
  if (scheme == Scheme::HttpsSelfSigned) makeCertificate(state_->certificate, "127.0.0.1", nullptr, {});
  if (scheme == Scheme::HttpsIssued) {
    // The authority is marked as a CA with keyCertSign so that it may sign the server's
    // certificate.
    makeCertificate(state_->authority, "zorvqi test authority", nullptr,
                    {{NID_basic_constraints, "critical,CA:TRUE"}, {NID_key_usage, "critical,keyCertSign"}});
    // The subjectAltName IP entry lets a client match the certificate against the address
    // 127.0.0.1.
    makeCertificate(state_->certificate, "127.0.0.1", &state_->authority,
                    {{NID_subject_alt_name, "IP:127.0.0.1"}});
  }
  if (state_->secure) {
    state_->server = std::make_unique<httplib::SSLServer>(state_->certificate.cert, state_->certificate.key);
  } else {
    state_->server = std::make_unique<httplib::Server>();
  }
  // The handler holds a raw State pointer; State stays at one address inside the unique_ptr, and
  // the destructor stops the server before State is freed.
  State* state = state_.get();
  const auto handler = [state](const httplib::Request& request, httplib::Response& response) {
    state->answer(request, response);
  };
  // The ".*" pattern sends every path to answer, which does its own lookup.
  state_->server->Get(".*", handler);
  state_->server->Post(".*", handler);
  // The kernel picks the port; a value not above zero means the bind failed.
  state_->port = state_->server->bind_to_any_port("127.0.0.1");
  if (state_->port <= 0) throw std::runtime_error("page server: cannot listen on 127.0.0.1");
  state_->thread = std::thread([state] { state->server->listen_after_bind(); });
  // stop() only reaches a server that has begun to listen.
  while (!state_->server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stop must come before join, since listen_after_bind returns only once the server is stopped.
PageServer::~PageServer() {
  state_->server->stop();
  state_->thread.join();
}

void PageServer::serve(const std::string& path, std::string body, std::string contentType,
                       std::string contentEncoding) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Replaces any earlier route for the path, whatever its kind; the next request sees the change.
  state_->routes[path] =
      Route{std::move(body), std::move(contentType), std::move(contentEncoding), "", "", ""};
}

void PageServer::redirect(const std::string& path, const std::string& location) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->routes[path] = Route{"", "", "", location, "", ""};
}

void PageServer::serveLoggedIn(const std::string& path, const std::string& cookie, std::string loggedInBody,
                               std::string loginForm) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->routes[path] = Route{std::move(loggedInBody), "text/html", "", "", cookie, std::move(loginForm)};
}

int PageServer::port() const {
  return state_->port;
}

std::string PageServer::url(const std::string& path) const {
  return std::string(state_->secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(state_->port) +
         path;
}

std::string PageServer::authorityPem() const {
  return state_->authority.cert ? pemOf(state_->authority.cert) : std::string();
}

std::vector<ServedRequest> PageServer::requests() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // Returns a copy, so the test can read it while the server keeps recording.
  return state_->requests;
}

// Scans every header, lowering both names, and returns the first match in the multimap's key
// order.
std::string ServedRequest::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (asciiLowered(key) == asciiLowered(name)) return value;
  }
  return "";
}

bool ServedRequest::hasHeader(const std::string& name) const {
  for (const auto& entry : headers) {
    if (asciiLowered(entry.first) == asciiLowered(name)) return true;
  }
  return false;
}

}  // namespace zorvqi::testing
