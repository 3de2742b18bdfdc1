// The fixture of the HTTP screens' tests: the graphical pool on temporary
// folders, an origin on the loopback whose "/ok" is the built-in test
// address (the only one), an auto-proxy engine that resolves no name, a
// blocking wait, and the login dialogs and messages answered from scripts.
#pragma once

#include "application/identite/dossiers_donnees.h"
#include "foundation/systeme/attente_bloquante.h"
#include "http/config_clients_http.h"
#include "http/ecrans/sessions_clients_http_app_graphique.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/application_essai.h"
#include "testing/dialogues_authentification_essai.h"
#include "testing/information_application_essai.h"
#include "testing/proxy_http_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_http_essai.h"
#include "ui/lists/panneau/skin_liste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <unistd.h>

// QString values in the failures' messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orvane::test {

// The lines of a list as its grid paints them (title row first), cells
// separated by "|".
inline QStringList LignesAffichees(TOvSkinListe* liste) {
  int32_t colonnes = 0;
  QStringList lignes;
  for (const QString& l : liste->ExporterLignesCSV(u'\t', liste, liste->SurAccederHint, colonnes))
    lignes << QString(l).remove(u'"').replace(u'\t', u'|');
  return lignes;
}

// Acts on the modal forms as they come, each step on the first form that
// it accepts (an action answering false leaves the form to the next tick);
// a form left open once every step ran is rejected after ten seconds.
class TPilotesSuccessifs {
 public:
  explicit TPilotesSuccessifs(std::vector<std::function<bool(QDialog*)>> etapes) : etapes_(std::move(etapes)) {
    minuterie_.setInterval(10);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      if (faites_ < etapes_.size()) {
        if (etapes_[faites_](d)) ++faites_;
      } else if (++tics_ > 1000) {
        ADD_FAILURE() << "fenêtre restée ouverte";
        d->reject();
      }
    });
    minuterie_.start();
  }
  TPilotesSuccessifs(const TPilotesSuccessifs&) = delete;
  TPilotesSuccessifs& operator=(const TPilotesSuccessifs&) = delete;
  size_t Faites() const { return faites_; }

 private:
  std::vector<std::function<bool(QDialog*)>> etapes_;
  size_t faites_ = 0;
  int tics_ = 0;
  QTimer minuterie_;
};

class ConfigClientsHttpEcrans : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plateforme::PreparerDossierSysteme(true));
    origine_.Route("/ok", {200, "OK", {}, "ok"});
    FixerUrlTestIntegree(Url("/ok"));
    dossiers_ = Creer<TDossierSpecial>(identite_.get(), nullptr, nullptr);
    pool_ = Creer<TSessionsClientsHttpAppGraphique>(identite_.get(), dossiers_.get(), false);
    TypeOptionsMoteurAutoProxy options;
    options.programme = QString::fromUtf8(OV_EVALUATEUR_PAC);
    options.resolveur = [](const std::string&) { return std::string(); };
    moteur_ = std::make_unique<TMoteurAutoProxy>(options);
    pool_->DefinirMoteurAutoProxy(moteur_.get());
    pool_->SupprimerTabUrlTest(pool_->GetTabUrlTestPlusBuiltIn());
  }
  void TearDown() override {
    pool_.reset();
    FixerUrlTestIntegree(QString());
  }
  QString Url(const char* chemin) const {
    return u"http://127.0.0.1:%1%2"_qs.arg(origine_.Port()).arg(QString::fromUtf8(chemin));
  }
  // A loopback port where nobody listens.
  static uint16_t PortFerme() {
    uint16_t port = 0;
    ::close(EcouterBoucleLocaleEssai(port));
    return port;
  }
  // A proxy that alone reaches the built-in test address (an unknown host
  // it redirects to the origin), and the address of a script, served by
  // the origin, that routes everything through it.
  QString AdresseParProxySeul(TProxyHttpEssai& proxy) {
    const uint16_t ferme = PortFerme();
    proxy.Rediriger("localhost:" + QByteArray::number(ferme), origine_.Port());
    FixerUrlTestIntegree(u"http://localhost:%1/ok"_qs.arg(ferme));
    origine_.Route("/proxy.pac",
                   {200,
                    "OK",
                    {"Content-Type: application/x-ns-proxy-autoconfig"},
                    "function FindProxyForURL(u, h) { return 'PROXY " + proxy.Adresse().toLatin1() + "'; }"});
    return Url("/proxy.pac");
  }
  // Whether some file under the temporary roots holds these bytes.
  bool UnFichierContient(const QByteArray& octets) const {
    QDirIterator it(racines_.Racine(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly) && f.readAll().contains(octets)) return true;
    }
    return false;
  }

  TRacinesTemporaires racines_;
  const IPtr<IInformationApplication> identite_ = Creer<TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  IPtr<IDossierSpecial> dossiers_;
  TServeurHttpEssai origine_;
  const IPtr<IAttente> attente_{new TAttenteBloquante(false)};
  std::unique_ptr<TMoteurAutoProxy> moteur_;
  IPtr<TSessionsClientsHttpAppGraphique> pool_;
  TDialoguesAuthentificationEssai dialogues_;
  TMessagesProgramme messages_;
};

}  // namespace orvane::test
