// The settings screens of mail, HTTP, exports, the timetable grid and the
// assistance, each shown as a user opens it, at 100 % and 150 %: every
// caption whole in its control, no control laid over another nor out of
// its window (the structure spy's reading of a window, as a table).
#include "assistance/ecrans/fiche_memo.h"
#include "foundation/systeme/attente_application.h"
#include "http/ecrans/fiche_config_clients_http.h"
#include "mail/ecrans/fiche_parametres_internet.h"
#include "mail/ecrans/frame_configuration_envoi_email_serveur.h"
#include "mail/ecrans/frame_parametres_messagerie.h"
#include "mail/ecrans/frame_saisie_adresse_email.h"
#include "testing/ecrans/mise_en_page_essai.h"
#include "testing/information_application_essai.h"
#include "testing/parametres_smtp_essai.h"
#include "testing/pool_http_essai.h"
#include "testing/services_serveur_administre_essai.h"
#include "timetable/ecrans/fiche_configuration_grille_horaire.h"
#include "timetable/ecrans/frame_export_velmo_vers_ent.h"
#include "testing/export_ent_essai.h"
#include "timetable/parametres_grille_nouvelle_base.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <memory>
#include <vector>

namespace orvane {
namespace {

// Each method builds one screen, fills it with sample data and hands it over unshown; the test
// then shows and measures it. The screens receive raw pointers or references to the doubles, so
// those live in fixture members and outlast the method that opened the screen.
class LegendesEcrans : public test::TPoolHttpEssai {
 protected:
  // The ENT export of two establishments to a platform that takes a URL.
  std::unique_ptr<QWidget> ExportENT() {
    // Kept in a member because Ouvrir gets a bare pointer and the frame is still in use after this
    // method returns.
    exportENT_ = Creer<TExportMemoire>(std::vector<uint32_t>{1, 2});
    exportENT_->Socles = {u"KOSMOS"_qs, u"Sopra"_qs};
    exportENT_->SocleActif = u"KOSMOS"_qs;
    exportENT_->InfosSocle = {.Autorisation = true, .URLParDefaut = u"https://ent.fr/"_qs};
    for (const uint32_t n : exportENT_->Numeros)
      exportENT_->Stock[n] = {.Partenaire = u"KOSMOS"_qs, .Destination = TypeExportDestination::URL};
    auto fiche = std::make_unique<TOvSkinForm>(nullptr, QString(), 1);
    // Only the form is held by a unique_ptr: the frame is its Qt child and is deleted with it.
    auto* frame = new TFrameExportVelmoVersENT(fiche.get());
    frame->Ouvrir(exportENT_.get(), true);
    DisposerDialogueExport(*fiche, frame, frame->Titre());
    return fiche;
  }
  std::unique_ptr<QWidget> GrilleHoraire() {
    // The braces zero the structure first, so a field that InitSelonPays might leave alone still
    // has a defined value.
    TypeParametresGrilleNouvelleBase p{};
    InitSelonPays(p, FRANCE, POV_VELMO);
    auto fiche = std::make_unique<TFicheConfigurationGrilleHoraire>();
    fiche->Charger(p);
    return fiche;
  }
  std::unique_ptr<QWidget> PageEmailServeur() {
    smtp_->envoiServeurPossible = true;
    // This assignment replaces the whole configuration, so the server name and Confirmes have to
    // be set after it.
    smtp_->config = ConfigSmtpParDefaut();
    smtp_->config.NomServeur = u"smtp.lycee.fr"_qs;
    smtp_->config.Confirmes = true;
    smtp_->infos.NomExpediteurServeur = u"Vie scolaire"_qs;
    auto page = std::make_unique<TFrameConfigurationEnvoiEmailServeur>(nullptr, identite_.get(), smtp_.get(),
                                                                       kOptionImmediat, attente_.get());
    page->Charger();
    // The size hint is read after Charger, so that it is asked of a page already holding its
    // values.
    page->resize(page->sizeHint());
    return page;
  }
  std::unique_ptr<QWidget> ParametresSmtp() {
    return std::make_unique<TFicheConfigurationSmtp>(nullptr, identite_.get(), pool_.get(), attente_.get(), nullptr,
                                                     test::ParametresSmtpBoucleLocale(2525), true);
  }
  std::unique_ptr<QWidget> ParametresPoste() {
    // The window is given *editeur_, so the editor stays in the fixture. Opening at the second
    // scale replaces it, by which time the first window is gone.
    editeur_ =
        Creer<TAncienEditeurParametresEmails>(pool_.get(), identite_.get(), attente_.get(), 1, true, nullptr, nullptr);
    auto fiche = std::make_unique<TFicheParametresInternet>(nullptr, *editeur_, 0);
    fiche->Charger(test::ParametresSmtpBoucleLocale(2525));
    fiche->FormShow();
    return fiche;
  }
  std::unique_ptr<QWidget> AdresseTest() {
    auto frame = std::make_unique<TFrameSaisieAdresseEMail>();
    frame->SetAdresse(u"vie.scolaire@lycee.fr"_qs);
    frame->resize(frame->sizeHint());
    return frame;
  }
  std::unique_ptr<QWidget> Memo() {
    auto fiche = std::make_unique<TFicheMemo>(nullptr);
    fiche->LabelMemo->setText(u"Complément d'informations"_qs);
    fiche->LabelRetourALaLigne->setText(u"Merci de saisir ici les circonstances d'utilisation"_qs);
    return fiche;
  }

  IPtr<test::TInformationApplicationTemoin> identite_{
      Creer<test::TInformationApplicationTemoin>(u"Velmo"_qs, TypeVersion{24})};
  IPtr<TAttenteApplicationSansFenetre> attente_{Creer<TAttenteApplicationSansFenetre>()};
  IPtr<test::TServiceConfigurationSmtpEssai> smtp_{Creer<test::TServiceConfigurationSmtpEssai>()};
  IPtr<TExportMemoire> exportENT_;
  // Members are destroyed in reverse order, so the editor goes before the identity and the waiting
  // object it was made with.
  IPtr<TAncienEditeurParametresEmails> editeur_;
};

TEST_F(LegendesEcrans, LesLegendesTiennentEntieresAuxDeuxEchelles) {
  // The rows hold functions rather than widgets, so that each screen is built anew once the scale
  // is set: 8 screens at 2 scales make 16 openings.
  const struct {
    const char* nom;
    std::function<std::unique_ptr<QWidget>()> ouvrir;
  } ecrans[] = {
      {"export vers un ENT", [this] { return ExportENT(); }},
      {"Configuration HTTP",
       [this] { return std::make_unique<TFicheConfigClientsHttp>(nullptr, pool_.get(), attente_.get(), false); }},
      {"grille horaire", [this] { return GrilleHoraire(); }},
      {"page e-mail du serveur", [this] { return PageEmailServeur(); }},
      {"paramètres SMTP", [this] { return ParametresSmtp(); }},
      {"e-mails du poste", [this] { return ParametresPoste(); }},
      {"adresse du test", [this] { return AdresseTest(); }},
      {"mémo", [this] { return Memo(); }},
  };
  // 96 dpi is 100 %, and 144 / 96 = 1.5 gives 150 %.
  for (const int32_t dpi : {96, 144}) {
    FixerDPISurcharge(dpi);
    for (const auto& e : ecrans) {
      SCOPED_TRACE(testing::Message() << e.nom << " at " << dpi << " dpi");
      // Declared in the loop body, so the screen is destroyed before the next opening replaces the
      // fixture objects it points to.
      std::unique_ptr<QWidget> ecran;
      try {
        ecran = e.ouvrir();
      } catch (const std::exception& erreur) {
        ADD_FAILURE() << "opening: " << erreur.what();
        // The pointer is still null here, so there is nothing to show or measure; the other
        // screens are still checked.
        continue;
      }
      ecran->show();
      // Lets the pending show and layout events run, so that the geometry measured is the settled
      // one.
      QApplication::processEvents();
      // Each string returned becomes a non-fatal failure of its own, under the trace naming the
      // screen and scale; an empty result passes.
      for (const std::string& defaut : test::DefautsMiseEnPage(ecran.get())) ADD_FAILURE() << defaut;
    }
  }
  // The override is set outside the fixture and would otherwise carry over into later tests of the
  // same process.
  FixerDPISurcharge(0);
}

}  // namespace
}  // namespace orvane
