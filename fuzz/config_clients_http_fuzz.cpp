// The HTTP client configuration file is shared by every program of the
// machine: any bytes either do not parse as a document, or read as a
// configuration that is written and read back the same, whatever values it
// holds.
#include "http/config_clients_http.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <cstddef>
#include <cstdint>

namespace {

bool MemesChamps(const orvane::TypeConfigClientsHttp& a, const orvane::TypeConfigClientsHttp& b) {
  return a.FAnciennesVersionsTLS == b.FAnciennesVersionsTLS && a.FGenreConfigProxy == b.FGenreConfigProxy &&
         a.FProxyHttpOrvane == b.FProxyHttpOrvane && a.FProxyHttpsOrvane == b.FProxyHttpsOrvane &&
         a.FTabExceptionsProxiesOrvane == b.FTabExceptionsProxiesOrvane && a.FUrlConfigProxies == b.FUrlConfigProxies &&
         a.FTabProxiesConnus == b.FTabProxiesConnus &&
         a.FTabExceptionsProxiesConnues == b.FTabExceptionsProxiesConnues &&
         a.FTabUrlConfigProxiesConnues == b.FTabUrlConfigProxiesConnues && a.FTabUrlTest == b.FTabUrlTest &&
         a.FTabProxiesAvecInfoAuth == b.FTabProxiesAvecInfoAuth;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvane::TDocumentDom document;
  try {
    document = orvane::TXMLUtils::DocumentDepuisOctets(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  } catch (const orvane::Exception&) {
    return 0;
  }
  if (!document || !document.documentElement()) return 0;
  orvane::TypeConfigClientsHttp lu;
  lu.LireXml(document.documentElement());
  if (lu.FGenreConfigProxy >= orvane::kNombreGenresConfigProxyClientsHttp) __builtin_trap();
  if (lu.FTabProxiesAvecInfoAuth.size() != lu.FTabInfoAuth.size()) __builtin_trap();
  orvane::TDocumentDom ecrit = orvane::TXMLUtils::NouveauDocumentAvecRacine(u"ROOT"_qs);
  lu.EcrireXml(ecrit.documentElement());
  orvane::TypeConfigClientsHttp relu;
  relu.LireXml(ecrit.documentElement());
  if (!MemesChamps(lu, relu)) __builtin_trap();
  return 0;
}
