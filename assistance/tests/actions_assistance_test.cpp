// The assistance providers' lists by country, connection and forum option,
// the support mail's screenshot taken before the login check, and the pages
// the actions open.
#include "assistance/actions_assistance.h"

#include "application/parametres/options_orvane.h"
#include "application/skin/objet_affichage.h"
#include "assistance/courrier_assistance_utile.h"
#include "console/serveurs/entite_administrable.h"
#include "foundation/systeme/attente_application.h"
#include "testing/information_application_essai.h"
#include "testing/processus_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace orvane {
namespace {

// An entity of the country given whose connection and login answer are the
// test's; the login checks are written in the journal.
class TEntiteEssai : public TEntiteAdministrable {
 public:
  // The base class gets no real objects; the country reaches the actions through the information
  // object installed here, which is how the rows of ListesDesFournisseurs vary it.
  TEntiteEssai(TypePaysDistribution pays, QStringList& journal)
      : TEntiteAdministrable(nullptr, nullptr, QString(), QString()), FJournal(journal) {
    FInformationApplication = Creer<test::TInformationApplicationTemoin>(u"Velmo"_qs, TypeVersion{2025, 1}, pays);
  }
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(nullptr); }
  void Verrouiller(bool) override {}
  uint8_t GenreEntite() override { return geaServeurLocal; }
  bool EstDisponible() override { return true; }
  QString TexteInaccessible() override { return QString(); }
  bool EstConnecte() override { return FConnecte; }
  // The journal entry is written before the answer, so a refused login leaves the same trace as an
  // accepted one.
  bool Deverrouiller() override {
    FJournal << u"login"_qs;
    return FLoginAccepte;
  }

  bool FConnecte = true;
  bool FLoginAccepte = true;

 private:
  // Held by reference: the journal belongs to the fixture and must outlive the entity.
  QStringList& FJournal;
};

// The captions in order, an invisible action marked "-", a visible but
// disabled one "~".
template <class T>
QStringList Libelles(const TypeActionsAssistance<T>& actions) {
  QStringList r;
  for (const auto& a : actions) {
    const TypeGenreVisibiliteActionAssistance v = a->Visibilite();
    // The prefix lets one comparison of string lists check the order, the captions and the
    // visibility together.
    r << (v == GVAA_Invisible ? u"-"_qs : v == GVAA_VisibleDisabled ? u"~"_qs : QString()) + a->Caption();
  }
  return r;
}

enum TypeFournisseur { Liste, Kel, AvecBase };

class ActionsAssistance : public testing::Test {
 protected:
  // The remote-servers list has no Twitter choice, so avecTwitter is ignored for Liste. The entity
  // may be null, as the rows without entity need.
  static IPtr<IFournisseurActionsAssistance> Fournisseur(TypeFournisseur genre, TEntiteAdministrable* entite,
                                                         bool avecTwitter) {
    if (genre == Liste) return Creer<TFournisseurActionsAssistanceListeServeursADistance>(entite, u"Entete"_qs);
    if (genre == Kel) return Creer<TFournisseurActionsAssistanceAdminServeurKel>(entite, u"Entete"_qs, avecTwitter);
    return Creer<TFournisseurActionsAssistanceAdminServeurKelAvecBase>(entite, u"Entete"_qs, avecTwitter);
  }

  // The options are shared by the whole process and handed out by reference. They are copied here
  // and assigned back in TearDown, so that a forum option changed by one test does not reach the
  // next.
  void SetUp() override { options_ = OptionsCommunProduits(); }
  void TearDown() override { OptionsCommunProduits() = options_; }

  test::TRacinesTemporaires racines_;
  TypeOptionsCommunProduits options_;
  QStringList journal_;
};

TEST_F(ActionsAssistance, ListesDesFournisseurs) {
  const QStringList pages{u"Base de connaissances"_qs, u"FAQ"_qs, u"Tutoriels vidéos"_qs, u"Documentation"_qs,
                          u"RGPD"_qs};
  const QStringList forum = QStringList{u"Forum de discussion"_qs} + pages;
  // A refused forum stays in the list as an invisible action instead of being left out, so the
  // list keeps six entries.
  const QStringList sansForum = QStringList{u"-Forum de discussion"_qs} + pages;
  const QString mail = u"Contacter l'assistance par Email"_qs;
  const QString tel = u"Etre contacté par téléphone"_qs;
  const QString maj = u"Télécharger la mise à jour"_qs;
  const QStringList twitter{u"Suivre Brelcam sur Twitter"_qs};
  const QString x = u"-"_qs;
  // Entity given, connected, forum option, Twitter footer.
  const struct {
    const char* nom;
    TypeFournisseur fournisseur;
    TypePaysDistribution pays;
    bool entite, connecte, optionForum, avecTwitter;
    QStringList reponses, services, footer;
  } cas[] = {
      {"liste, France", Liste, FRANCE, true, true, true, false, pages, {mail, maj}, {}},
      {"liste, déconnectée", Liste, FRANCE, true, false, true, false, pages, {x + mail, maj}, {}},
      {"liste sans entité", Liste, FRANCE, false, true, true, false, pages, {x + mail, maj}, {}},
      {"serveur, Italie", Kel, ITALIE, true, true, true, true, forum, {mail, tel, maj}, twitter},
      {"base, Suisse", AvecBase, SUISSE, true, true, true, false, forum, {mail, tel, maj}, {}},
      {"base, Belgique", AvecBase, BELGIQUE, true, true, true, false, forum, {mail, x + tel, maj}, {}},
      {"base, Etats-Unis", AvecBase, USA, true, true, true, true, forum, {mail, x + tel, maj}, twitter},
      {"base, sans option", AvecBase, FRANCE, true, true, false, false, sansForum, {mail, tel, maj}, {}},
      {"base, déconnectée", AvecBase, FRANCE, true, false, true, false, sansForum, {x + mail, x + tel, maj}, {}},
      {"base sans entité", AvecBase, FRANCE, false, true, true, false, sansForum, {x + mail, x + tel, maj}, {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    OptionsCommunProduits().DemandeAccesForum.actif = c.optionForum;
    // The entity is built in the rows without entity too, but the provider then gets null, so the
    // country and the connection of those rows have no effect.
    const IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>(c.pays, journal_));
    entite->FConnecte = c.connecte;
    const IPtr<IFournisseurActionsAssistance> f =
        Fournisseur(c.fournisseur, c.entite ? entite.get() : nullptr, c.avecTwitter);
    EXPECT_EQ(f->NomImageEntete(), u"Entete"_qs);
    EXPECT_TRUE(f->Questions().empty());
    EXPECT_EQ(Libelles(f->Reponses()), c.reponses);
    // Kept in a local variable because services[0] is inspected further down, after the captions
    // have been compared.
    const TypeActionsAssistance<TActionService> services = f->Services();
    EXPECT_EQ(Libelles(services), c.services);
    EXPECT_EQ(Libelles(f->ActionsFooter()), c.footer);
    // Only the data server's mail carries the base information.
    ASSERT_FALSE(services.empty());
    EXPECT_EQ(dynamic_cast<TAAS_ContacterParMailAdminServeurKelAvecBase*>(services[0].get()) != nullptr,
              c.fournisseur == AvecBase);
    // Building the lists must not ask for a login. The journal is shared by the rows, so an entry
    // left by one of them would make the following rows fail as well.
    EXPECT_TRUE(journal_.isEmpty()) << journal_.join(u' ').toStdString();
  }
}

// The banners' maker: the remote-servers list's provider, the data
// server's without footer; nothing without a maker.
TEST_F(ActionsAssistance, FabriqueDesBandeaux) {
  const IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>(FRANCE, journal_));
  // Installing an empty maker returns the one in place, which is kept to be put back. With no
  // maker the next call has to answer null.
  const TypeFabriqueFournisseurAssistance avant = InstallerFabriqueFournisseurAssistance({});
  EXPECT_EQ(CreerFournisseurAssistance(entite.get(), u"Logo"_qs, false), nullptr);
  InstallerFabriqueFournisseurAssistanceConsole();
  const IPtr<IFournisseurActionsAssistance> liste = CreerFournisseurAssistance(entite.get(), u"Logo"_qs, true);
  const IPtr<IFournisseurActionsAssistance> serveur = CreerFournisseurAssistance(entite.get(), u"Logo"_qs, false);
  // Put back before the assertions below: a failed ASSERT leaves the test at once and would
  // otherwise keep the console's maker installed for the tests that follow.
  InstallerFabriqueFournisseurAssistance(avant);
  ASSERT_NE(liste, nullptr);
  ASSERT_NE(serveur, nullptr);
  EXPECT_EQ(liste->NomImageEntete(), u"Logo"_qs);
  // Five answers are the pages alone; the data server's six add the forum entry, which is counted
  // whether it is visible or not.
  EXPECT_EQ(liste->Reponses().size(), 5u);
  EXPECT_EQ(serveur->Reponses().size(), 6u);
  EXPECT_NE(dynamic_cast<TAAS_ContacterParMailAdminServeurKelAvecBase*>(serveur->Services()[0].get()), nullptr);
  EXPECT_TRUE(serveur->ActionsFooter().empty());
}

// The screenshot comes before any login dialog; a refused login sends
// nothing; the remote-servers list asks no login.
TEST_F(ActionsAssistance, CourrierCaptureAvantLeLogin) {
  const IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>(FRANCE, journal_));
  TypeEcransCourrierAssistance ecrans;
  // The capture gives no attachment: the test looks at the moment of the call, not at the picture.
  ecrans.CapturerEcran = [&]() -> IPtr<IPieceJointeCourrierAssistance> {
    journal_ << u"capture"_qs;
    return nullptr;
  };
  // Answering false stands for a cancelled form, so the action stops there and needs no server to
  // send to.
  ecrans.Saisir = [&](TCourrierAssistanceUtile&, TypeOptionBaseJointe, IGestionnaireListeTokenSAV*, int32_t&) {
    journal_ << u"formulaire"_qs;
    return false;
  };
  const TypeEcransCourrierAssistance avant = InstallerEcransCourrierAssistance(ecrans);
  const IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  const struct {
    const char* nom;
    TypeFournisseur fournisseur;
    bool login;
    QStringList attendu;
  } cas[] = {
      {"liste", Liste, true, {u"capture"_qs, u"formulaire"_qs}},
      {"serveur", Kel, true, {u"capture"_qs, u"login"_qs, u"formulaire"_qs}},
      {"serveur, login refusé", Kel, false, {u"capture"_qs, u"login"_qs}},
      {"base, login refusé", AvecBase, false, {u"capture"_qs, u"login"_qs}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The entity and the journal serve all the rows, so both the trace and the login answer are
    // set again before the action runs.
    journal_.clear();
    entite->FLoginAccepte = c.login;
    const IPtr<IFournisseurActionsAssistance> f = Fournisseur(c.fournisseur, entite.get(), false);
    // The mail action comes first in the services of the three providers. For "serveur, login
    // refusé" the expected trace is capture then login, with no form after it.
    f->Services()[0]->Execute();
    EXPECT_EQ(journal_, c.attendu);
  }
  InstallerEcransCourrierAssistance(avant);
}

// Each page goes to the maker's redirection address with its page name and
// the assistance flag; the update download and the account page alike.
TEST_F(ActionsAssistance, PagesOuvertes) {
  // The replaced opener leaves the address in this file, whose path it gets through
  // OV_TEST_SORTIE; no browser is started.
  const QString sortie = racines_.Racine() + u"/ouvert.txt"_qs;
  test::TOuvreurRemplace ouvreur{test::ProgrammeAuxiliaire()};
  test::TVariableEnvironnement variable{"OV_TEST_SORTIE", sortie.toUtf8()};
  const IPtr<TEntiteEssai> entite(Creer<TEntiteEssai>(FRANCE, journal_));
  const IPtr<IFournisseurActionsAssistance> f = Fournisseur(Kel, entite.get(), true);
  // The three lists stay in local variables because the table below holds bare pointers to their
  // actions.
  const TypeActionsAssistance<TActionReponse> reponses = f->Reponses();
  const TypeActionsAssistance<TActionService> services = f->Services();
  const TypeActionsAssistance<TActionFooter> footer = f->ActionsFooter();
  // Answer 0 is the forum and services 0 and 1 are the mail and the phone call, which are not
  // pages of this table; hence the indices from 1 to 5 and the service 2.
  const struct {
    TActionAssistance* action;
    QStringList contient;
  } cas[] = {
      {reponses[1].get(), {u"AssistanceAideEnLigne"_qs, u"ServiceAssistance"_qs}},
      {reponses[2].get(), {u"AssistanceFaq"_qs, u"ServiceAssistance"_qs}},
      {reponses[3].get(), {u"AssistanceTutoriels"_qs}},
      {reponses[4].get(), {u"AssistanceDocumentation"_qs}},
      {reponses[5].get(), {u"AssistanceRGPD"_qs}},
      {services[2].get(), {u"TelechMAJ"_qs, u"ServiceAssistance"_qs}},
      {footer[0].get(), {TAAS_AccederATwitterAdminServeurKel::UrlTwitter()}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.action->Caption().toStdString());
    // Without this removal the wait below could end at once on the address left by the previous
    // action.
    QFile::remove(sortie);
    c.action->Execute();
    // The address is written by another process, so the file can exist while still empty; the wait
    // asks for content too.
    ASSERT_TRUE(test::AttendreQue([&] { return QFile::exists(sortie) && QFile(sortie).size() > 0; }));
    QFile fichier(sortie);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QString url = QString::fromUtf8(fichier.readAll()).trimmed();
    EXPECT_TRUE(url.startsWith(u"https://"_qs)) << url.toStdString();
    for (const QString& partie : c.contient) EXPECT_TRUE(url.contains(partie)) << url.toStdString();
  }
  EXPECT_TRUE(journal_.isEmpty());
}

}  // namespace
}  // namespace orvane
