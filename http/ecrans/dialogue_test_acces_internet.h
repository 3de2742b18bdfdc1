// The check of the Internet access before a feature that needs it: the
// pool's configuration is tested under a wait screen; when a required
// protocol is not reached, a page explains what to check, and its link
// opens the HTTP configuration with the search for a better one, after
// which the access is tested again. The feature runs only once the access
// works.
//
//   VerifierAccesInternet(pool, attente, kProtocoleHttps, false, [&] { Exporter(); });
//
// Main thread only.
#pragma once

#include "contrats/clients_http.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"
#include "ui/forms/dialogues/boites_message.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

class TOvHTMLViewer;

OV_TEXTE_RESSOURCE(SVerificationConnexionInternet, "Vérification de la connexion Internet");
OV_TEXTE_RESSOURCE(SAccesInternetReussi, "%s parvient à accéder à internet.");
// The problem page, with the application's title (%0:s) and the program's
// file name (%1:s); its one link opens the HTTP configuration.
OV_TEXTE_RESSOURCE(SPageProblemeInternet,
                   "<div style=\"font-weight: bold\">%0:s ne parvient pas à accéder à internet.</div><br/>\r\n"
                   "<ul style=\"list-style-type: '- '; text-align: justify\">\r\n"
                   "<li style=\"margin-bottom: 10px\">Testez la configuration HTTP depuis le menu "
                   "<a href=\"ConfHtml\">\"Configuration &gt; Configuration HTTP...\"</a><br/>"
                   "(Configuration serveur proxy souvent nécessaire dans les établissements).</li>\r\n"
                   "<li style=\"margin-bottom: 10px\">Vérifiez que les mises à jour du système sont appliquées, y "
                   "compris celle des certificats racines (paquet ca-certificates).</li>\r\n"
                   "<li style=\"margin-bottom: 10px\">Vérifiez que votre antivirus ne bloque pas le processus "
                   "%1:s.</li>\r\n"
                   "<li style=\"margin-bottom: 10px\">Vérifiez que le pare-feu de votre ordinateur autorise le "
                   "processus %1:s à utiliser les ports http (80) et https (443).</li>\r\n"
                   "<li style=\"margin-bottom: 10px\">Le cas échéant, vérifiez que le pare-feu de votre réseau ne "
                   "filtre pas ce qui transite par les ports http (80) et https (443).</li>\r\n"
                   "</ul>");

// The protocols a feature needs (a set).
inline constexpr uint32_t kProtocoleHttp = 1;
inline constexpr uint32_t kProtocoleHttps = 2;

// The information box of the problem page (550 × 400): a click on a link
// closes it as confirmed and asks for the configuration, without
// following the link.
class TOvInformationProblemeInternet : public TOvInformation {
 public:
  TOvInformationProblemeInternet(QWidget* proprietaire, const QString& html);

  TOvHTMLViewer* Visionneuse() const { return FVisionneuse; }
  // The user followed the page's link.
  bool Configurer() const { return FConfigurer; }
  // What a click on a link does.
  void SuivreLien();

 private:
  TOvHTMLViewer* FVisionneuse;
  bool FConfigurer = false;
};

// True when the program reaches every protocol asked (kProtocoleHttp,
// kProtocoleHttps) with the pool's configuration, after the user fixed it
// from the problem page if need be; then, when asked, says so and runs the
// action. A failure, or an exception (shown), answers false.
bool VerifierAccesInternet(ISessionsClientsHttp* configHttp, IAttente* attente, uint32_t protocoles,
                           bool messageSiSucces, const std::function<void()>& action = {});

}  // namespace orvane
