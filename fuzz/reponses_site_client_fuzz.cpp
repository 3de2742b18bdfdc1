// The customer site's answers come from the network: any bytes are read
// without raising; an address to open is one the handler may open only
// when it is https:// (the scheme in any case), and an error always has a message to show.
#include "assistance/service_acces_site_client.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvane;
  const QByteArray corps(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const TypeReponseAccesSiteClient reponse = LireReponseAccesSiteClient(corps);
  switch (reponse.Genre) {
    case TypeReponseAccesSiteClient::rscErreur:
      if (reponse.Texte.isEmpty()) __builtin_trap();
      break;
    case TypeReponseAccesSiteClient::rscOuvrir:
      if (EstUrlAccesSiteClientAutorisee(reponse.Texte) &&
          !reponse.Texte.trimmed().startsWith(u"https://"_qs, Qt::CaseInsensitive))
        __builtin_trap();
      break;
    case TypeReponseAccesSiteClient::rscRien: break;
  }
  return 0;
}
