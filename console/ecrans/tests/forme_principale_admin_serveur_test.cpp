#include "console/ecrans/forme_principale_admin_serveur.h"

#include "console/ecrans/gestion_menu_configuration_admin_serveur.h"
#include "application/skin/gestion_skin.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/parametres/options_orvane.h"
#include "application/services/services_diagnostics.h"
#include "console/ecrans/bandeau_liste_serveurs_a_distance.h"
#include "console/ecrans/barre_serveurs_administrables.h"
#include "console/ecrans/controle_collection_affichage_as.h"
#include "console/ecrans/verrouillage_admin_as_iu.h"
#include "console/services/fournisseur_actions_assistance.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "console/distance/liste_serveurs_administres_a_distance.h"
#include "console/services/gestion_options_dynamiques.h"
#include "console/options_dynamiques/options_dynamiques.h"
#include "console/serveurs/verrouillage_administration_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/informations_systeme.h"
#include "platform/systeme/lancement_processus.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "sessions/notifieurs_session.h"
#include "foundation/systeme/attente_application.h"
#include "testing/information_application_essai.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "ui/controls/gestion_saisies.h"
#include "testing/gestion_serveurs_essai.h"
#include "testing/modele_serveur_essai.h"
#include "testing/processus_essai.h"
#include "testing/programme_installe_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/ecrans/image_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/police_icones.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/dialogues/a_propos.h"
#include "ui/forms/menus/gestion_menu_configuration.h"
#include "ui/forms/fiches/look_ecrans_principaux.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QEnterEvent>
#include <QLabel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {
namespace {

// A manager over the test's models; removal requests are recorded.
class TGestionEssai : public test::TGestionServeursEssai {
 public:
  void SupprimerServeur(TGestionServeurAdministreSignale* modele, bool confirmer) override {
    Suppressions.append(modele->IdentifiantUnique() + (confirmer ? u" ?"_qs : QString()));
    Retirer(modele);
  }
  bool PeutAjouterServeur() override { return PeutAjouter; }
  QString TitreMenuAjoutServeur() override { return u"Ajouter un serveur Essai ..."_qs; }

  QStringList Suppressions;
  bool PeutAjouter = true;
};

// A remote list of two entries; changes are recorded.
class TListeEssai : public TObjetInterfacable, public IListeServeursAdministresADistance {
 public:
  TListeEssai() : TObjetInterfacable(true) {
    Serveurs = {{u"{1}"_qs, u"serveur1.exemple.fr"_qs, 8191, u"Un"_qs, QString(), {}},
                {u"{2}"_qs, u"serveur2.exemple.fr"_qs, 8192, u"Deux"_qs, QString(), {}}};
  }
  std::vector<TypeServeurAdministreADistance> ServeursADistance() override { return Serveurs; }
  void GetServeurADistance(TypeServeurAdministreADistance&, const QString&) override {}
  void AjouterServeurADistance(QString&, const TypeServeurAdministreADistance&) override {}
  void ModifierServeurADistance(const QString& identifiant, const TypeServeurAdministreADistance& s) override {
    Modifications.append(identifiant + u' ' + s.AdresseServeur + u':' + QString::number(s.PortServeur) + u' ' + s.Nom);
  }
  void SupprimerServeurADistance(const QString&) override {}
  bool GetModeDistant() override { return true; }
  void SetModeDistant(bool) override {}
  std::vector<uint16_t> PortsInterdits() override { return {49300, 49400}; }
  IPtr<IInvocateurMultiple> AbonnesListeServeursADistance() override { return nullptr; }

  std::vector<TypeServeurAdministreADistance> Serveurs;
  QStringList Modifications;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IListeServeursAdministresADistance>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The console lock as the test sets it: one flag for every entity.
class TVerrouEssai : public TVerrouillageAdminASIU {
 public:
  explicit TVerrouEssai(IGestionServeursAdministres* gestion) : TVerrouillageAdminASIU(gestion, nullptr) {}
  bool EstVerrouille() override { return Verrouille; }
  bool EstToutVerrouille() override { return Verrouille; }
  void AppliquerVerrouillage(bool verrouille, bool) override { Verrouille = verrouille; }
  bool Verrouille = false;
};

// The developer menu's answer, as the test sets it; its calls counted.
class TMenuOrvaneEssaiPrincipale : public TObjetInterfacable, public IMenuOrvane {
 public:
  explicit TMenuOrvaneEssaiPrincipale(bool visible) : TObjetInterfacable(true), FVisible(visible) {}
  bool Configurer(QMenu* menu) override {
    ++Appels;
    if (FVisible) menu->insertSeparator(menu->actions().value(0));
    return FVisible;
  }
  int Appels = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IMenuOrvane>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  bool FVisible;
};

// The options editor: what it was asked to show.
class TEditeurEssai : public TObjetInterfacable, public IEditeurOptionsDynamiques {
 public:
  TEditeurEssai() : TObjetInterfacable(true) {}
  bool Editer(const QString& titre, const TypeListeWrappers& wrappers, ICommandesFichiersOptions*) override {
    Titres.append(titre);
    Nombres.push_back(static_cast<int>(wrappers.size()));
    if (SurEdition) SurEdition(wrappers);
    return false;
  }
  void AfficherOptionsLocales(const QString& titre, std::vector<std::unique_ptr<TOptionsWrapper>> wrappers) override {
    Titres.append(titre);
    Nombres.push_back(static_cast<int>(wrappers.size()));
  }
  std::function<void(const TypeListeWrappers&)> SurEdition;
  QStringList Titres;
  std::vector<int> Nombres;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEditeurOptionsDynamiques>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A model whose login is counted and unlocks it.
class TModeleLoginEssai : public test::TModeleServeurEssai {
 public:
  using test::TModeleServeurEssai::TModeleServeurEssai;
  bool Deverrouiller() override {
    ++Logins;
    FVerrouille = false;
    return true;
  }
  void Verrouiller(bool verrouille) override { FVerrouille = verrouille; }
  int Logins = 0;
};

// Registers the object under its interface for the test's length.
template <class I>
class TEnregistrementEssai {
 public:
  template <class T>
  explicit TEnregistrementEssai(const IPtr<T>& objet) {
    TSingletonDictionnaireExtensions::AjouterExtensions({I::IID}, IPtr<I>(objet.get()));
  }
  ~TEnregistrementEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(I::IID); }
  TEnregistrementEssai(const TEnregistrementEssai&) = delete;
  TEnregistrementEssai& operator=(const TEnregistrementEssai&) = delete;
};

QStringList Items(const QMenu* menu) {
  QStringList items;
  for (const QAction* a : menu->actions()) items << (a->isSeparator() ? u"-"_qs : a->text());
  return items;
}

class FormePrincipale : public testing::Test {
 protected:
  FormePrincipale() {
    identite_->SetGenre(GAI_AdminServeurDonnees);
    parametres_.Gestion = gestion_;
    parametres_.Traitements = traitements_;
    parametres_.Identite = identite_;
    parametres_.Verrouillage = verrou_;
  }
  ~FormePrincipale() override { traitements_->Vider(); }

  IPtr<test::TModeleServeurEssai> Modele(const QString& id, const QString& nom, bool joignable = true,
                                         bool local = false) {
    TGestionServeurAdministreSignale::TypeParametresSignale p;
    p.Local = local;
    p.Traitements = traitements_;
    p.InformationApplicationConsole = identite_;
    p.IdentifiantServiceWindows = id;
    IPtr<test::TModeleServeurEssai> m(Creer<test::TModeleServeurEssai>(p, &journal_));
    m->SetLibelles(nom, QString());
    m->Joignable = joignable;
    return m;
  }
  std::unique_ptr<TFormePrincipaleAdminServeur> Fenetre() {
    auto f = std::make_unique<TFormePrincipaleAdminServeur>(parametres_);
    TypePersonnalisationAffichage affichage;
    affichage.Init();
    f->Personnaliser(affichage, false);
    return f;
  }
  // Runs the main-loop list until only waiting jobs are left.
  void Tourner() {
    for (int i = 0; i < 20 && traitements_->Nombre(true) > 0; ++i) {
      const int32_t avant = traitements_->Nombre(true);
      traitements_->Service(true)->Traiter();
      if (traitements_->Nombre(true) == avant) break;
    }
  }

  test::TRacinesTemporaires racines_;
  IPtr<test::TInformationApplicationTemoin> identite_ =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  IPtr<TGestionEssai> gestion_ = Creer<TGestionEssai>();
  IPtr<TGestionTraitementDiffere> traitements_ = Creer<TGestionTraitementDiffere>();
  IPtr<TVerrouEssai> verrou_ = Creer<TVerrouEssai>(gestion_.get());
  TypeParametresFormePrincipale parametres_;
  QStringList journal_;
};

TEST_F(FormePrincipale, CreationLegendeMenusEtMessageDErreur) {
  auto f = Fenetre();
  f->show();
  EXPECT_EQ(f->windowTitle(), identite_->TexteVersion(4, 2));
  QStringList menus;
  for (QAction* a : f->MenuPrincipal()->actions()) menus.append(a->text());
  EXPECT_EQ(menus.mid(0, 2), (QStringList{u"Fichier"_qs, u"Configuration"_qs}));
  f->ActualiserActionAjoutServeur();
  EXPECT_TRUE(f->ActionAjoutServeur()->isVisible());
  EXPECT_EQ(f->ActionAjoutServeur()->text(), u"Ajouter un serveur Essai ..."_qs);
  gestion_->PeutAjouter = false;
  f->ActualiserActionAjoutServeur();
  EXPECT_FALSE(f->ActionAjoutServeur()->isVisible());
  // France: no flag.
  EXPECT_FALSE(f->ImageDrapeau()->isVisibleTo(f.get()));
  // No server and no remote list: the error label.
  EXPECT_TRUE(f->LabelErreur()->isVisibleTo(f.get()));
  EXPECT_TRUE(f->LabelErreur()->text().startsWith(u"Un problème est survenu lors de l'installation."_qs));
  // Its text centred in the window, not on an edge.
  f->resize(900, 600);
  const QPoint centre = f->LabelErreur()->mapTo(f.get(), f->LabelErreur()->rect().center());
  EXPECT_LT(std::abs(centre.y() - f->rect().center().y()), f->height() / 6);
  EXPECT_TRUE(f->LabelErreur()->alignment() & Qt::AlignVCenter);
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  f->Actualiser();
  EXPECT_FALSE(f->LabelErreur()->isVisibleTo(f.get()));
}

// The page area is framed three pixels deep (at 96 dpi) in the colour set's
// dark colour, from the page tabs' right edge; inside the frames the panel's
// background shows.
TEST_F(FormePrincipale, CadresAutourDeLaZoneDesPages) {
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  auto f = Fenetre();
  f->resize(900, 600);
  f->show();
  TPanneauPilotageServeur* panneau = f->PanneauPilotage();
  TypePersonnalisationAffichage affichage;
  affichage.Init();
  EXPECT_EQ(panneau->CouleurCadres(), CouleurQt(affichage.JeuxCouleursAffichage.CouleurFoncee));
  // A colour of its own, so that the frames stand out from any background.
  const QColor fonce(200, 10, 10);
  panneau->SetCouleurCadres(fonce);
  const QImage image = f->grab().toImage();
  const QPoint origine = panneau->mapTo(f.get(), QPoint(0, 0));
  const int32_t gauche = origine.x() + f->Navigation()->geometry().right() + 1;
  const int32_t droite = origine.x() + panneau->width() - 1;
  const int32_t bas = origine.y() + panneau->height() - 1;
  const int32_t profondeur = MettreAEchelle(2) + 1;
  const int32_t milieu = origine.y() + panneau->height() / 2;
  for (int32_t i = 0; i < profondeur; ++i) {
    EXPECT_EQ(image.pixelColor(gauche + i, milieu), fonce) << i;
    EXPECT_EQ(image.pixelColor(droite - i, milieu), fonce) << i;
    EXPECT_EQ(image.pixelColor(gauche + 40, bas - i), fonce) << i;
  }
  EXPECT_NE(image.pixelColor(gauche + profondeur, milieu), fonce);
  // The page tabs stand the column's left margin in from the panel's edge,
  // the panel's background showing there.
  const QRect barre = f->Navigation()->geometry();
  EXPECT_EQ(barre.left(), MettreAEchelle(kMargeGaucheNavigation));
  EXPECT_EQ(barre.right() + 1, MettreAEchelle(kLargeurPanneauNavigation));
}

// One server: no bar; a second shows it and widens the window by its
// width; removing one hides it again; the console's option forces it.
TEST_F(FormePrincipale, VisibiliteEtLargeurDeLaBarre) {
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  auto f = Fenetre();
  f->show();
  EXPECT_FALSE(f->PanneauBarre()->isVisibleTo(f.get()));
  const int largeur = f->width();
  const IPtr<test::TModeleServeurEssai> b = Modele(u"B"_qs, u"Beta"_qs);
  gestion_->Ajouter(b);
  EXPECT_TRUE(f->PanneauBarre()->isVisibleTo(f.get()));
  EXPECT_EQ(f->width(), largeur + f->PanneauBarre()->width());
  gestion_->Retirer(b.get());
  EXPECT_FALSE(f->PanneauBarre()->isVisibleTo(f.get()));
  EXPECT_EQ(f->width(), largeur);

  gestion_->Vider();
  parametres_.ForcerVisibiliteBarre = true;
  auto forcee = Fenetre();
  forcee->show();
  EXPECT_TRUE(forcee->PanneauBarre()->isVisibleTo(forcee.get()));
}

// The bar sorts by name without case, selects and announces the first
// server; a server added later is selected and made active; removing the
// active one leaves the window without entity and its caption plain.
TEST_F(FormePrincipale, SelectionDeLaBarreEtSuppressionDuServeurActif) {
  gestion_->Ajouter(Modele(u"B"_qs, u"Beta"_qs));
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  auto f = Fenetre();
  f->show();
  TBarreServeursAdministrables* barre = f->Barre();
  const std::vector<TControleServeurAdministrable*> tries = barre->ControlesTries();
  ASSERT_EQ(tries.size(), 2u);
  EXPECT_EQ(tries[0]->Nom(), u"alpha"_qs);
  EXPECT_EQ(tries[1]->Nom(), u"Beta"_qs);
  EXPECT_LT(tries[0]->y(), tries[1]->y());
  EXPECT_TRUE(tries[0]->Selectionne());
  EXPECT_FALSE(tries[1]->Selectionne());
  ASSERT_NE(f->EntiteActive(), nullptr);
  EXPECT_EQ(f->EntiteActive()->IdentifiantUnique(), u"A"_qs);
  EXPECT_EQ(f->windowTitle(), f->EntiteActive()->Libelle());

  const IPtr<test::TModeleServeurEssai> c = Modele(u"C"_qs, u"Gamma"_qs);
  gestion_->Ajouter(c);
  EXPECT_EQ(f->EntiteActive(), c.get());
  EXPECT_TRUE(barre->ControleServeur(u"C"_qs)->Selectionne());
  EXPECT_FALSE(barre->ControleServeur(u"A"_qs)->Selectionne());

  gestion_->Retirer(c.get());
  EXPECT_EQ(barre->ControleServeur(u"C"_qs), nullptr);
  // The first remaining item is selected and announced again.
  EXPECT_TRUE(barre->ControleServeur(u"A"_qs)->Selectionne());
  EXPECT_EQ(f->EntiteActive()->IdentifiantUnique(), u"A"_qs);
  // A server removed while it is active, with no other to take its place.
  gestion_->Retirer(gestion_->GetServeurAdministre(u"B"_qs).get());
  gestion_->Retirer(gestion_->GetServeurAdministre(u"A"_qs).get());
  EXPECT_EQ(f->EntiteActive(), nullptr);
  EXPECT_EQ(f->windowTitle(), f->TitreSansEntite());
}

// A switch goes through a main-loop job; a server removed before it runs is never touched.
TEST_F(FormePrincipale, BasculementParTraitementEtServeurRetire) {
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  const IPtr<test::TModeleServeurEssai> b = Modele(u"B"_qs, u"beta"_qs);
  gestion_->Ajouter(b);
  auto f = Fenetre();
  f->show();
  const IPtr<TGestionServeurAdministreSignale> a = gestion_->GetServeurAdministre(u"A"_qs);
  gestion_->Ajouter(Modele(u"Z"_qs, u"zeta"_qs));
  ASSERT_EQ(f->EntiteActive()->IdentifiantUnique(), u"Z"_qs);
  f->BasculerVers(u"a"_qs);
  EXPECT_EQ(f->EntiteActive()->IdentifiantUnique(), u"Z"_qs);
  Tourner();
  EXPECT_EQ(f->EntiteActive(), a.get());
  EXPECT_TRUE(f->Barre()->ControleServeur(u"A"_qs)->Selectionne());

  f->BasculerVers(u"B"_qs);
  gestion_->Retirer(b.get());
  Tourner();
  EXPECT_EQ(f->EntiteActive(), a.get());
  EXPECT_EQ(traitements_->Nombre(true), 0);
}

// One bar refresh job at a time, whatever the number of requests.
TEST_F(FormePrincipale, UnSeulTraitementDActualisationDeLaBarre) {
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  gestion_->Ajouter(Modele(u"B"_qs, u"beta"_qs));
  auto f = Fenetre();
  f->show();
  traitements_->Vider();
  f->ActualiserServeur(u"A"_qs);
  f->ActualiserServeur(u"A"_qs);
  f->Actualiser();
  EXPECT_EQ(traitements_->Nombre(true), 1);
  EXPECT_TRUE(traitements_->EstEnAttente(QString::fromUtf16(kIdTraitementDiffActualisationBarre)));
  f->ActualiserServeur(u"inconnu"_qs);
  Tourner();
  EXPECT_EQ(traitements_->Nombre(true), 0);
}

// The items' actions: renaming hidden by the display flag and disabled while
// unreachable; removal of a local server only while unreachable, through the
// manager's deferred job with confirmation.
TEST_F(FormePrincipale, ActionsDesElementsEtSurvol) {
  const IPtr<test::TModeleServeurEssai> a = Modele(u"A"_qs, u"alpha"_qs, true, true);
  gestion_->Ajouter(a);
  gestion_->Ajouter(Modele(u"B"_qs, u"beta"_qs, false));
  auto f = Fenetre();
  f->show();
  TControleServeurAdministrable* ca = f->Barre()->ControleServeur(u"A"_qs);
  TControleServeurAdministrable* cb = f->Barre()->ControleServeur(u"B"_qs);
  ca->ActualiserActions();
  cb->ActualiserActions();
  EXPECT_TRUE(ca->ActionModifierLibelles()->isEnabled());
  EXPECT_FALSE(cb->ActionModifierLibelles()->isEnabled());
  EXPECT_FALSE(ca->ActionSupprimer()->isEnabled());
  a->Joignable = false;
  ca->ActualiserActions();
  EXPECT_TRUE(ca->ActionSupprimer()->isEnabled());
  ca->ActionSupprimer()->trigger();
  EXPECT_TRUE(gestion_->Suppressions.isEmpty());
  Tourner();
  EXPECT_EQ(gestion_->Suppressions, QStringList{u"A ?"_qs});
  EXPECT_EQ(f->Barre()->ControleServeur(u"A"_qs), nullptr);

  // Hovering an unselected item: black and bold; leaving: white.
  ASSERT_TRUE(cb->Selectionne());
  gestion_->Ajouter(Modele(u"C"_qs, u"gamma"_qs));
  ASSERT_FALSE(cb->Selectionne());
  QEnterEvent survol(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(cb, &survol);
  EXPECT_TRUE(cb->TexteSurligne());
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(cb, &sortie);
  EXPECT_FALSE(cb->TexteSurligne());
}

// More items than fit: the arrows show, the up one disabled at offset 0,
// the down one once the last item shows; a taller bar resets the offset.
TEST_F(FormePrincipale, FlechesDeLaBarre) {
  for (int i = 0; i < 12; ++i) gestion_->Ajouter(Modele(QString::number(i), u"serveur "_qs + QString::number(i)));
  auto f = Fenetre();
  f->resize(f->width(), 500);
  f->show();
  TBarreServeursAdministrables* barre = f->Barre();
  barre->resize(barre->width(), 500);
  ASSERT_TRUE(barre->FlecheHaut()->isVisibleTo(barre));
  EXPECT_FALSE(barre->FlecheHaut()->isEnabled());
  EXPECT_TRUE(barre->FlecheBas()->isEnabled());
  for (int i = 0; i < 12 && barre->FlecheBas()->isEnabled(); ++i) barre->Defiler(1);
  EXPECT_FALSE(barre->FlecheBas()->isEnabled());
  EXPECT_TRUE(barre->FlecheHaut()->isEnabled());
  EXPECT_GT(barre->Decalage(), 0);
  barre->resize(barre->width(), 5000);
  EXPECT_EQ(barre->Decalage(), 0);
  EXPECT_FALSE(barre->FlecheHaut()->isVisibleTo(barre));
  EXPECT_FALSE(barre->FlecheBas()->isVisibleTo(barre));
}

// A lock with nothing open is handled at once: the lock picture covers the
// page area; with another window open, that window is closed first and the
// handling waits for the idle list.
TEST_F(FormePrincipale, ChangementsDeVerrouillage) {
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  auto f = Fenetre();
  f->show();
  ASSERT_NE(f->EntiteActive(), nullptr);
  EXPECT_TRUE(f->BtnVerrou()->isVisibleTo(f.get()));
  EXPECT_FALSE(f->ImageVerrouillage()->isVisibleTo(f.get()));

  verrou_->Verrouille = true;
  f->SurChangementVerrouillage(true);
  EXPECT_TRUE(f->ImageVerrouillage()->isVisibleTo(f.get()));
  EXPECT_EQ(f->ZonePage()->Frame(), nullptr);

  verrou_->Verrouille = false;
  f->SurChangementVerrouillage(false);
  EXPECT_FALSE(f->ImageVerrouillage()->isVisibleTo(f.get()));

  QWidget autre;
  autre.show();
  verrou_->Verrouille = true;
  const int32_t idle = traitements_->Nombre(false);
  f->SurChangementVerrouillage(true);
  EXPECT_FALSE(autre.isVisible());
  EXPECT_FALSE(f->ImageVerrouillage()->isVisibleTo(f.get()));
  ASSERT_EQ(traitements_->Nombre(false), idle + 1);
  for (int i = 0; i < 5 && traitements_->Nombre(false) > 0; ++i) traitements_->Service(false)->Traiter();
  EXPECT_TRUE(f->ImageVerrouillage()->isVisibleTo(f.get()));
}

// The lock button locks through the lock service, whose notice shows the
// lock picture; the button follows the lock.
TEST_F(FormePrincipale, BoutonVerrouParLeService) {
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  auto f = Fenetre();
  f->show();
  ASSERT_TRUE(f->BtnVerrou()->isVisibleTo(f.get()));
  EXPECT_TRUE(f->BtnVerrou()->GetDown());
  EXPECT_EQ(f->BtnVerrou()->GroupIndex(), 1);
  f->BtnVerrouClick();
  EXPECT_TRUE(verrou_->Verrouille);
  EXPECT_TRUE(f->ImageVerrouillage()->isVisibleTo(f.get()));
  EXPECT_FALSE(f->BtnVerrou()->GetDown());
  verrou_->SetVerrouille(false);
  EXPECT_FALSE(f->ImageVerrouillage()->isVisibleTo(f.get()));
  EXPECT_TRUE(f->BtnVerrou()->GetDown());
  EXPECT_EQ(verrou_->GetNotificationChangement()->NombreAbonnes(), 1);
  f.reset();
  EXPECT_EQ(verrou_->GetNotificationChangement()->NombreAbonnes(), 0);
}

// Under the pointer the padlock stands out from the light fill of the hot
// state (locked) and from the dark one (unlocked), the window active or not.
TEST_F(FormePrincipale, CadenasVisibleSousLaSouris) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  auto f = Fenetre();
  f->show();
  TOvFlatBoutonImage* bouton = f->BtnVerrou();
  ASSERT_TRUE(bouton->isVisibleTo(f.get()));
  for (const bool active : {true, false}) {
    f->AppliquerLookBarre(active);
    for (const bool verrouille : {false, true}) {
      SCOPED_TRACE(testing::Message() << (active ? "active" : "inactive") << (verrouille ? ", locked" : ""));
      if (verrouille != verrou_->EstVerrouille()) verrou_->SetVerrouille(verrouille);
      QEnterEvent survol(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
      QApplication::sendEvent(bouton, &survol);
      const QImage image = bouton->grab().toImage();
      const QColor fond = image.pixelColor(0, 0);
      EXPECT_GE(test::ContrasteSurFond(image, bouton->rect(), fond), 4.5) << qPrintable(fond.name());
      QEvent sortie(QEvent::Leave);
      QApplication::sendEvent(bouton, &sortie);
    }
  }
}

// The strips beside the tool bar and the panel of buttons keep the tool
// bar's background; the bar's text turns grey while the window is inactive.
TEST_F(FormePrincipale, BandesDeLaBarreDOutils) {
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  auto f = Fenetre();
  f->show();
  const QColor fond = CouleurQt(CouleurRGB(0x4B4B4B));
  for (const bool active : {false, true, false}) {
    SCOPED_TRACE(active);
    f->AppliquerLookBarre(active);
    EXPECT_EQ(f->MenuPrincipal()->palette().color(QPalette::WindowText),
              CouleurQt(CouleurRGB(active ? 0xFFFFFF : 0xC5C5C5)));
    for (QWidget* w :
         {static_cast<QWidget*>(f->MenuPrincipal()), f->BandeGauche(), f->BandeDroite(), f->PanneauBoutons()})
      EXPECT_EQ(w->palette().color(QPalette::Window), fond) << qPrintable(w->objectName());
  }
  for (QWidget* bande : {f->BandeGauche(), f->BandeDroite()}) {
    EXPECT_EQ(bande->width(), MettreAEchelle(kLargeurBandeBarreOutils));
    EXPECT_EQ(bande->height(), f->MenuPrincipal()->height());
  }
  EXPECT_EQ(f->BandeGauche()->geometry().right() + 1, f->MenuPrincipal()->geometry().left());
  EXPECT_EQ(f->MenuPrincipal()->geometry().right() + 1, f->BandeDroite()->geometry().left());
  QEvent activation(QEvent::ActivationChange);
  QApplication::sendEvent(f.get(), &activation);
  EXPECT_EQ(f->MenuPrincipal()->palette().color(QPalette::WindowText),
            CouleurQt(CouleurRGB(f->isActiveWindow() ? 0xFFFFFF : 0xC5C5C5)));
}

// The title strip carries the tool bar at its left and the panel of buttons
// at its right, and copies the tool bar's background on each activation
// change; the assistance button is a rounded text button in the colour set.
TEST_F(FormePrincipale, BandeDeTitre) {
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  auto f = std::make_unique<TFormePrincipaleAdminServeur>(parametres_);
  TypePersonnalisationAffichage affichage;
  affichage.Init();
  affichage.JeuxCouleursAffichage = JeuCouleursPredefini(u"NEUTRE"_qs);
  affichage.JeuxCouleursAffichage.CouleurMoyen = CouleurRGB(0x2060C0);
  f->Personnaliser(affichage, false);
  f->show();
  TBorderPanel* bande = f->BandeTitre();
  EXPECT_EQ(bande->Fenetre(), f.get());
  EXPECT_EQ(bande->height(), MettreAEchelle(kHauteurBorderPanel));
  EXPECT_TRUE(bande->isAncestorOf(f->MenuPrincipal()));
  EXPECT_TRUE(bande->isAncestorOf(f->PanneauBoutons()));
  EXPECT_LT(f->MenuPrincipal()->geometry().left(), f->PanneauBoutons()->geometry().left());
  EXPECT_EQ(f->PanneauBoutons()->geometry().right(), bande->width() - 1);
  for (const bool active : {false, true}) {
    bande->SetCouleur(CouleurRGB(0x123456));
    f->AppliquerLookBarre(active);
    EXPECT_EQ(bande->Couleur(), CouleurRGB(0x4B4B4B)) << active;
  }
  TBoutonSansImageEcranPrincipaux* assistance = f->BoutonAssistance();
  EXPECT_EQ(assistance->parentWidget(), f->PanneauBoutons());
  EXPECT_EQ(assistance->height(), f->PanneauBoutons()->height() - 4);
  EXPECT_EQ(assistance->FaceColor(), affichage.JeuxCouleursAffichage.CouleurSombre);
  EXPECT_EQ(assistance->CouleurTexte(), affichage.JeuxCouleursAffichage.CouleurSombre);
  EXPECT_EQ(assistance->CouleurTexteActive(), CouleurRGB(0x2060C0));
}

// The page panel takes the skin data of slot 1.
TEST_F(FormePrincipale, PanneauDePageEnSkinUn) {
  const IPtr<IGestionSkin> skin(Creer<TGestionSkin>(nullptr));
  TEnregistrementEssai<IGestionSkin> enregistrement(skin);
  auto f = Fenetre();
  auto* panneau = dynamic_cast<ISkinnable*>(f->ZonePage()->Panneau());
  ASSERT_NE(panneau, nullptr);
  EXPECT_EQ(panneau->GetOvSkinData(), skin->GetSkinData(1));
}

// "Explorer Options debug Serveur" gives the folder of the options file to
// the desktop's opener; as root the test runs itself again as an ordinary
// account, which alone honours the opener of the environment.
TEST_F(FormePrincipale, ExplorerOptionsDebugServeurSousUnCompteOrdinaire) {
  const QString nomTest = u"FormePrincipale.ExplorerOptionsDebugServeurSousUnCompteOrdinaire"_qs;
  if (geteuid() == 0) {
    const test::TProgrammeInstalle tests(QCoreApplication::applicationFilePath());
    ASSERT_FALSE(tests.Chemin().isEmpty());
    const QString sortie = racines_.Racine() + u"/ouvert.txt"_qs;
    test::OuvrirATous(racines_.Racine());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    env.insert(QString::fromUtf8(plateforme::kVariableOuvreur), test::ProgrammeAuxiliaire());
    env.insert(u"OV_TEST_SORTIE"_qs, sortie);
    p.setProcessEnvironment(env);
    test::LancerSousCompteJetable(p, tests.Chemin(), {u"--gtest_filter="_qs + nomTest});
    p.start();
    ASSERT_TRUE(p.waitForFinished(300'000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
    QFile f(sortie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().trimmed().isEmpty());
    return;
  }
  // An ordinary account: the opener of the environment (the parent's when
  // it set one).
  std::optional<test::TVariableEnvironnement> ouvreur;
  if (qEnvironmentVariableIsEmpty(plateforme::kVariableOuvreur))
    ouvreur.emplace(plateforme::kVariableOuvreur, test::ProgrammeAuxiliaire().toUtf8());
  std::optional<test::TVariableEnvironnement> variableSortie;
  if (qEnvironmentVariableIsEmpty("OV_TEST_SORTIE"))
    variableSortie.emplace("OV_TEST_SORTIE", (racines_.Racine() + u"/ouvert.txt"_qs).toUtf8());
  const QString sortie = qEnvironmentVariable("OV_TEST_SORTIE");
  QFile::remove(sortie);

  const IPtr<TMenuOrvaneEssaiPrincipale> visible = Creer<TMenuOrvaneEssaiPrincipale>(true);
  TEnregistrementEssai<IMenuOrvane> enregistrementMenu(visible);
  auto f = Fenetre();
  QAction* explorer = f->MenuOrvane()->actions().value(3);
  ASSERT_NE(explorer, nullptr);
  ASSERT_EQ(explorer->text(), u"Explorer Options debug Serveur"_qs);
  explorer->trigger();
  ASSERT_TRUE(test::AttendreQue([&] { return QFileInfo(sortie).size() > 0; }, 20'000));
  QFile fichier(sortie);
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QString ouvert = QString::fromUtf8(fichier.readAll()).trimmed();
  EXPECT_EQ(ouvert, QFileInfo(TOptionsWrapperAdminServeur().FichierSauvegarde()).absolutePath());
  EXPECT_TRUE(ouvert.startsWith(racines_.Racine())) << qPrintable(ouvert);
}

// The "last error" line's hint names the server's last connection error, or
// says that there is none; a title that names no server gives none.
TEST_F(FormePrincipale, BulleDeLaDerniereErreurDeConnexion) {
  const IPtr<test::TModeleServeurEssai> a = Modele(u"A"_qs, u"alpha"_qs, false);
  gestion_->Ajouter(a);
  auto f = Fenetre();
  EXPECT_EQ(f->BulleErreurConnexion(u"A"_qs), u"Aucun message n'est actuellement disponible"_qs);
  a->SetDerniereErreur(u"Connexion refusée"_qs);
  EXPECT_EQ(f->BulleErreurConnexion(u"A"_qs), u"Connexion refusée"_qs);
  EXPECT_EQ(f->BulleErreurConnexion(u"inconnu"_qs), QString());
  EXPECT_EQ(f->BulleErreurConnexion(QString()), QString());
}

// The link of an unreachable remote server opens the dialog on its entry
// with the list's forbidden ports; OK replaces the entry, cancel leaves it.
TEST_F(FormePrincipale, LienDUnServeurDistantInaccessible) {
  const IPtr<TListeEssai> liste = Creer<TListeEssai>();
  parametres_.ListeADistance = liste;
  bool accepter = true;
  QStringList vus;
  parametres_.SaisieConnexion = [&](QString& hote, uint16_t& port, QString& designation,
                                    const std::vector<uint16_t>& interdits) {
    vus.append(hote + u':' + QString::number(port) + u' ' + designation + u' ' + QString::number(interdits.size()));
    hote = u"nouveau.exemple.fr"_qs;
    port = 9000;
    designation = u"Nouveau"_qs;
    return accepter;
  };
  auto f = Fenetre();
  f->ModifierServeurADistance(u"{2}"_qs);
  EXPECT_EQ(vus, QStringList{u"serveur2.exemple.fr:8192 Deux 2"_qs});
  EXPECT_EQ(liste->Modifications, QStringList{u"{2} nouveau.exemple.fr:9000 Nouveau"_qs});
  accepter = false;
  f->ModifierServeurADistance(u"{1}"_qs);
  f->ModifierServeurADistance(u"{inconnu}"_qs);
  EXPECT_EQ(vus.size(), 2);
  EXPECT_EQ(liste->Modifications.size(), 1);
}

// A server that becomes unreachable: the other windows are closed and its
// state shown again from the idle list; a removed server is left alone.
TEST_F(FormePrincipale, PassageALEtatEteint) {
  const IPtr<test::TModeleServeurEssai> a = Modele(u"A"_qs, u"alpha"_qs, true);
  gestion_->Ajouter(a);
  auto f = Fenetre();
  f->show();
  ASSERT_EQ(f->EntiteActive(), a.get());
  EXPECT_TRUE(f->Navigation()->isEnabled());
  QWidget autre;
  autre.show();
  a->Joignable = false;
  const int32_t idle = traitements_->Nombre(false);
  f->SurChangementEtat(a.get());
  ASSERT_EQ(traitements_->Nombre(false), idle + 1);
  EXPECT_TRUE(f->Navigation()->isEnabled());
  for (int i = 0; i < 5 && traitements_->Nombre(false) > 0; ++i) traitements_->Service(false)->Traiter();
  EXPECT_FALSE(autre.isVisible());
  EXPECT_FALSE(f->Navigation()->isEnabled());

  // Removed before the job runs: nothing is shown again.
  a->Joignable = true;
  f->ActualiserEtat(a.get());
  ASSERT_TRUE(f->Navigation()->isEnabled());
  a->Joignable = false;
  f->SurChangementEtat(a.get());
  gestion_->Retirer(a.get());
  for (int i = 0; i < 5 && traitements_->Nombre(false) > 0; ++i) traitements_->Service(false)->Traiter();
  EXPECT_EQ(f->EntiteActive(), nullptr);
}

// During an input a switch ends it (validated) and waits for a later pass,
// and closing the window ends it and is refused once.
TEST_F(FormePrincipale, BasculementEtFermeturePendantUneSaisie) {
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  gestion_->Ajouter(Modele(u"B"_qs, u"beta"_qs));
  auto f = Fenetre();
  f->show();
  ASSERT_EQ(f->EntiteActive()->IdentifiantUnique(), u"A"_qs);
  bool enSaisie = true;
  TSingletonGestionSaisies::AffecterFonctionTestEnSaisie([&] { return enSaisie; });
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  f->BasculerVers(u"B"_qs);
  Tourner();
  EXPECT_EQ(f->EntiteActive()->IdentifiantUnique(), u"A"_qs);
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);
  EXPECT_EQ(traitements_->Nombre(true), 1);

  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  EXPECT_FALSE(f->close());
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esValidationParSortirSiEnSaisie);

  enSaisie = false;
  Tourner();
  EXPECT_EQ(f->EntiteActive()->IdentifiantUnique(), u"B"_qs);
  EXPECT_TRUE(f->close());
  TSingletonGestionSaisies::AffecterFonctionTestEnSaisie(nullptr);
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
}

// The test server in process with a client connected under the connection
// secret, and a model over the client's image of it, which the test adds
// to the manager.
class TServeurConnecteEssai {
 public:
  TServeurConnecteEssai(const QByteArray& scenario, IAttente* attente)
      : Serveur(test::TypeLancementServeurEssai::EnProcessus, attente), Client(attente) {
    test::DeclarerMetaInfosServeurEssai();
    QString erreur;
    Pret = Serveur.Demarrer(scenario, erreur) && Client.Connecter(Serveur.Socket(), test::kProtocoleFluxEssai, erreur);
    if (!Pret) {
      ADD_FAILURE() << erreur.toStdString();
      return;
    }
    Image = Client.Interlocuteur()->GetInterlocuteursConnectes().front();
    FMultiples = Client.Interlocuteur()->GetGestionnaireInvocateursMultiplesCS();
    Image->InitialiserServices(FMultiples);
    Pret = Serveur.ArmerSecret(Client);
  }
  ~TServeurConnecteEssai() {
    for (const IPtr<TGestionServeurAdministreSignale>& m : FModeles) m->SetInterlocuteurConnecte(nullptr);
    FModeles.clear();
    if (Image) Image->LibererServices(FMultiples);
    if (FMultiples) FMultiples->ViderListeProxies();
  }
  TServeurConnecteEssai(const TServeurConnecteEssai&) = delete;
  TServeurConnecteEssai& operator=(const TServeurConnecteEssai&) = delete;

  // A reachable model connected to the server.
  template <class M>
  IPtr<M> Modele(TGestionServeurAdministreSignale::TypeParametresSignale p, QStringList* journal) {
    p.Interlocuteur = Client.Interlocuteur().get();
    IPtr<M> modele(Creer<M>(p, journal));
    modele->Joignable = true;
    modele->SetInterlocuteurConnecte(Image.get());
    FModeles.emplace_back(modele.get());
    return modele;
  }
  const TListeProxiesServicesInvocables& Publies() {
    return *Serveur.EnProcessus()->Interlocuteur()->GetListeProxies();
  }

  test::TServeurEssaiPourTest Serveur;
  test::TClientServeurEssai Client;
  IPtr<IInterlocuteur> Image;
  bool Pret = false;

 private:
  TGestionnaireInvocateursMultiplesCS* FMultiples = nullptr;
  std::vector<IPtr<TGestionServeurAdministreSignale>> FModeles;
};

// "Déclencher une exception sur le service", in process against the test
// server: the call reaches the server's GenererException, which records it,
// and the exception it answers with goes no further than the window. Without
// an active server the action is disabled; a server that does not offer the
// service is not called.
TEST_F(FormePrincipale, ExceptionDeclencheeSurLeService) {
  const IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  for (const bool offert : {true, false}) {
    SCOPED_TRACE(offert ? "service offert" : "service absent");
    TServeurConnecteEssai serveur(offert ? R"({"services": ["administration"]})" : "{}", attente.get());
    ASSERT_TRUE(serveur.Pret);
    auto f = Fenetre();
    f->show();
    EXPECT_FALSE(f->ActionExceptionServeur()->isEnabled());
    EXPECT_EQ(f->ActionExceptionServeur()->text(), u"Déclencher une exception sur le service"_qs);
    TGestionServeurAdministreSignale::TypeParametresSignale p;
    p.Traitements = traitements_;
    p.InformationApplicationConsole = identite_;
    p.IdentifiantServiceWindows = u"A"_qs;
    const IPtr<test::TModeleServeurEssai> modele = serveur.Modele<test::TModeleServeurEssai>(p, &journal_);
    gestion_->Ajouter(modele);
    ASSERT_EQ(f->EntiteActive(), modele.get());
    EXPECT_TRUE(f->ActionExceptionServeur()->isEnabled());

    EXPECT_NO_THROW(f->ActionExceptionServeur()->trigger());
    const test::TServiceAdministrationApplicatifEssai* administration = test::AdministrationEssai(serveur.Publies());
    if (offert) {
      ASSERT_NE(administration, nullptr);
      EXPECT_EQ(administration->Appels, QStringList{u"GenererException"_qs});
    } else {
      EXPECT_EQ(administration, nullptr);
    }
    EXPECT_TRUE(f->isVisible());

    gestion_->Retirer(modele.get());
    EXPECT_FALSE(f->ActionExceptionServeur()->isEnabled());
  }
}

// A model whose server publishes the library options.
class TModeleOptionsEssai : public test::TModeleServeurEssai {
 public:
  using test::TModeleServeurEssai::TModeleServeurEssai;
  TGestionOptionsDynamiques* CreerGestionOptionsDynamiques() override {
    TypeWrappersOptionsDynamiques wrappers;
    wrappers.push_back(std::make_unique<TOptionsWrapperLibrairiesAS>());
    return new TGestionOptionsDynamiques(this, std::move(wrappers));
  }
};

// "Options debug Serveur", in process against the test server: the active
// server's options are read into its wrappers and shown in the registered
// editor; cancelled, nothing is sent back.
TEST_F(FormePrincipale, OptionsDuServeurLuesPuisEditees) {
  TypeOptionsLibrairies librairies{};
  librairies.debug = true;
  TOptionsWrapperRTTI<TypeOptionsLibrairies> source(&librairies, DefautsOptionsDe<TypeOptionsLibrairies>());
  const QString flux = FluxXMLOptionsDynamiques({&source}, true);
  const QByteArray scenario = QJsonDocument(QJsonObject{{u"services"_qs, QJsonArray{u"options_dynamiques"_qs}},
                                                        {u"options_dynamiques"_qs, flux}})
                                  .toJson(QJsonDocument::Compact);
  const IPtr<IAttente> attente(Creer<TAttenteApplicationSansFenetre>());
  TServeurConnecteEssai serveur(scenario, attente.get());
  ASSERT_TRUE(serveur.Pret);
  const IPtr<TEditeurEssai> editeur = Creer<TEditeurEssai>();
  std::vector<bool> debug;
  editeur->SurEdition = [&debug](const TypeListeWrappers& wrappers) {
    for (TOptionsWrapper* w : wrappers) debug.push_back(static_cast<TOptionsWrapperLibrairiesAS*>(w)->Options().debug);
  };
  TEnregistrementEssai<IEditeurOptionsDynamiques> enregistrement(editeur);
  auto f = Fenetre();
  f->show();
  TGestionServeurAdministreSignale::TypeParametresSignale p;
  p.Traitements = traitements_;
  p.InformationApplicationConsole = identite_;
  p.IdentifiantServiceWindows = u"A"_qs;
  const IPtr<TModeleOptionsEssai> modele = serveur.Modele<TModeleOptionsEssai>(p, &journal_);
  gestion_->Ajouter(modele);
  ASSERT_EQ(f->EntiteActive(), modele.get());
  f->EditerOptionsServeur();
  EXPECT_EQ(debug, std::vector<bool>{true});
  const test::TServiceOptionsDynamiquesEssai* etat = test::EtatOptionsDynamiquesEssai(serveur.Publies());
  ASSERT_NE(etat, nullptr);
  EXPECT_EQ(etat->lectures, 1);
  EXPECT_EQ(etat->envois, 0);
  gestion_->Retirer(modele.get());
}

// The developer menu shows as the diagnostics service answers (hidden
// without one); its commands: the console's options in the registered
// editor, the test exception, and what remote mode hides.
TEST_F(FormePrincipale, MenuDuDeveloppeur) {
  {
    auto f = Fenetre();
    EXPECT_FALSE(f->MenuOrvane()->menuAction()->isVisible());
  }
  const IPtr<TMenuOrvaneEssaiPrincipale> cache = Creer<TMenuOrvaneEssaiPrincipale>(false);
  {
    TEnregistrementEssai<IMenuOrvane> enregistrement(cache);
    auto f = Fenetre();
    EXPECT_EQ(cache->Appels, 1);
    EXPECT_FALSE(f->MenuOrvane()->menuAction()->isVisible());
  }
  const IPtr<TMenuOrvaneEssaiPrincipale> visible = Creer<TMenuOrvaneEssaiPrincipale>(true);
  const IPtr<TEditeurEssai> editeur = Creer<TEditeurEssai>();
  TEnregistrementEssai<IMenuOrvane> enregistrementMenu(visible);
  TEnregistrementEssai<IEditeurOptionsDynamiques> enregistrementEditeur(editeur);
  auto f = Fenetre();
  EXPECT_TRUE(f->MenuOrvane()->menuAction()->isVisible());
  EXPECT_EQ(f->MenuOrvane()->title(), u"MenuOrvane"_qs);
  EXPECT_EQ(Items(f->MenuOrvane()),
            (QStringList{u"-"_qs, u"Options debug AdminServeur"_qs, u"Options debug Serveur"_qs,
                         u"Explorer Options debug Serveur"_qs, u"-"_qs, u"Déclencher une exception"_qs,
                         u"Déclencher une exception sur le service"_qs}));
  const QList<QAction*> actions = f->MenuOrvane()->actions();
  actions[1]->trigger();
  EXPECT_EQ(editeur->Titres, QStringList{u"Options dynamiques"_qs});
  EXPECT_EQ(editeur->Nombres, std::vector<int>{3});
  try {
    f->DeclencherException();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Exception de test du rapport d'erreur (MenuOrvane)"_qs);
  }
  EXPECT_TRUE(actions[2]->isVisible());
  EXPECT_TRUE(actions[3]->isVisible());
  TypePersonnalisationAffichage affichage;
  affichage.Init();
  f->Personnaliser(affichage, true);
  EXPECT_FALSE(actions[2]->isVisible());
  EXPECT_FALSE(actions[3]->isVisible());
}

// Outside France the flag of the country shows; the add action carries the
// shield for an account that is not an administrator.
TEST_F(FormePrincipale, DrapeauEtBouclier) {
  identite_ = Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024}, ITALIE);
  parametres_.Identite = identite_;
  auto f = Fenetre();
  f->show();
  EXPECT_TRUE(f->ImageDrapeau()->isVisibleTo(f.get()));
  EXPECT_FALSE(f->ImageDrapeau()->pixmap().isNull());
  EXPECT_EQ(f->ActionAjoutServeur()->icon().isNull(), EstMembreAdministrateurs());
}

// A switch waits while a page change is in progress; once it has run, the
// login job unlocks the shown server; a server removed before its login
// job runs is not touched.
TEST_F(FormePrincipale, BasculementApresLeChangementDePageEtLogin) {
  auto modele = [this](const QString& id) {
    TGestionServeurAdministreSignale::TypeParametresSignale p;
    p.Traitements = traitements_;
    p.InformationApplicationConsole = identite_;
    p.IdentifiantServiceWindows = id;
    IPtr<TModeleLoginEssai> m(Creer<TModeleLoginEssai>(p, &journal_));
    m->SetLibelles(id, QString());
    m->Joignable = true;
    return m;
  };
  const IPtr<TModeleLoginEssai> a = modele(u"A"_qs);
  const IPtr<TModeleLoginEssai> b = modele(u"B"_qs);
  gestion_->Ajouter(a);
  gestion_->Ajouter(b);
  auto f = Fenetre();
  f->show();
  ASSERT_EQ(f->EntiteActive(), a.get());
  Tourner();
  ASSERT_TRUE(b->Verrouille());

  f->SetChangementAffichageEnCours(true);
  f->BasculerVers(u"B"_qs);
  Tourner();
  EXPECT_EQ(f->EntiteActive(), a.get());
  f->SetChangementAffichageEnCours(false);
  Tourner();
  EXPECT_EQ(f->EntiteActive(), b.get());
  EXPECT_EQ(b->Logins, 1);
  EXPECT_FALSE(b->Verrouille());

  // Unlocked already: no login.
  f->BasculerVers(u"A"_qs);
  Tourner();
  f->BasculerVers(u"B"_qs);
  Tourner();
  EXPECT_EQ(b->Logins, 1);

  // Not reachable yet: logged in to once it is, while it is shown.
  a->Verrouiller(true);
  a->Joignable = false;
  const int avant = a->Logins;
  f->BasculerVers(u"A"_qs);
  Tourner();
  ASSERT_EQ(f->EntiteActive(), a.get());
  EXPECT_EQ(a->Logins, avant);
  a->Joignable = true;
  Tourner();
  EXPECT_EQ(a->Logins, avant + 1);

  // Removed between the switch and its login.
  a->Verrouiller(true);
  f->BasculerVers(u"A"_qs);
  traitements_->Service(true)->Traiter();
  ASSERT_EQ(f->EntiteActive(), a.get());
  const int logins = a->Logins;
  gestion_->Retirer(a.get());
  Tourner();
  EXPECT_EQ(a->Logins, logins);
}

// The caption follows the active server's session notices, and no longer
// those of a server left.
TEST_F(FormePrincipale, LegendeSurChangementDeSession) {
  const IPtr<test::TModeleServeurEssai> a = Modele(u"A"_qs, u"alpha"_qs);
  const IPtr<test::TModeleServeurEssai> b = Modele(u"B"_qs, u"beta"_qs);
  gestion_->Ajouter(a);
  auto f = Fenetre();
  f->show();
  ASSERT_EQ(f->EntiteActive(), a.get());
  f->setWindowTitle(u"autre"_qs);
  InvocateurDe<INotifSession>(a->NotifieurChangementSession()->GetInvocateur())->ChangementSessionCourante(nullptr, 0);
  EXPECT_EQ(f->windowTitle(), a->Libelle());
  gestion_->Ajouter(b);
  ASSERT_EQ(f->EntiteActive(), b.get());
  f->setWindowTitle(u"autre"_qs);
  InvocateurDe<INotifSession>(a->NotifieurChangementSession()->GetInvocateur())->FermetureSession(nullptr);
  EXPECT_EQ(f->windowTitle(), u"autre"_qs);
}

// The Configuration menu is made again for each entity: the system
// settings for a local server outside remote mode only, the HTTP
// configuration and the configuration files for a local server, the screen
// capture with an entity, "A propos ..." always.
TEST_F(FormePrincipale, MenuConfigurationParEntite) {
  auto f = Fenetre();
  f->show();
  ASSERT_NE(f->GestionMenuConfiguration(), nullptr);
  EXPECT_EQ(f->OptionsMenuConfiguration(), Affichage(cawServices));
  struct Cas {
    bool entite;
    bool local;
    bool modeDistant;
    bool windows;
  };
  for (const Cas c : {Cas{false, false, false, false}, Cas{true, true, false, true}, Cas{true, false, false, false},
                      Cas{true, true, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.entite << c.local << c.modeDistant);
    TypePersonnalisationAffichage affichage;
    affichage.Init();
    f->Personnaliser(affichage, c.modeDistant);
    const IPtr<test::TModeleServeurEssai> modele = Modele(u"A"_qs, u"alpha"_qs, true, c.local);
    if (c.entite) f->SurChangementServeurActif(nullptr, modele.get(), false);
    TGestionMenuConfigurationAdminServeur* menu = f->GestionMenuConfiguration();
    ASSERT_NE(menu, nullptr);
    menu->MettreAJourActionsAdminServeur();
    EXPECT_EQ(menu->Action_AdministrerParametresWindows->isVisible(), c.windows);
    EXPECT_EQ(menu->Action_AccederFichiersConfiguration->isVisible(), c.local);
    EXPECT_EQ(menu->Action_ConfigClientsHttp->isVisible(), c.local);
    EXPECT_EQ(menu->Action_CaptureEcran->isVisible(), c.entite);
    EXPECT_FALSE(menu->Action_GestionProfilMessagerie->isVisible());
    EXPECT_FALSE(menu->Action_AProposDeLaBase->isVisible());
    EXPECT_TRUE(menu->Action_APropos->isVisible());
    if (c.entite) f->SurChangementServeurActif(modele.get(), nullptr, false);
  }
}

// A banner factory that gives a bare frame and one item for "Fichier"
// under a new sub-menu, named after the entity.
class TBandeauEssai : public TObjetInterfacable, public IInstanciateurFrameAdminServeur {
 public:
  TBandeauEssai() : TObjetInterfacable(true) {}
  TOvSkinFrame* CreerFrameBandeau(QWidget* proprietaire, QMenuBar*, TEntiteAdministrable* entite, TOvSkinData*,
                                  const QColor&, const QString&, TGestionMenuConfigurationAdminServeur*,
                                  std::vector<TypeInfosMenus>& menus,
                                  IPtr<IFournisseurActionsAssistance>& fournisseur) override {
    auto* cadre = TOvSkinFrame::Construire<TOvSkinFrame>(proprietaire);
    auto* action = new QAction(u"Action "_qs + entite->Nom(), cadre);
    SetGroupeMenu(action, 5);
    menus = {ConstruireInfosMenus({u"Fichier"_qs, u"Outils"_qs}, {false, true}, {0, 60}, {action}, {})};
    fournisseur = nullptr;
    return cadre;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurFrameAdminServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

QStringList TextesMenu(QMenu* menu) {
  QStringList textes;
  for (QAction* a : menu->actions()) {
    textes << (a->isSeparator() ? u"-"_qs : a->text());
    if (a->menu())
      for (QAction* b : a->menu()->actions()) textes << u"  "_qs + b->text();
  }
  return textes;
}

// Each switch takes the previous banner's items out and merges the new
// one's: after switching twice only the last entity's remain, and none
// once no entity is shown; the banner shows under the title strip.
TEST_F(FormePrincipale, BannersMenusFollowTheActiveEntity) {
  const IPtr<test::TModeleServeurEssai> a = Modele(u"A"_qs, u"alpha"_qs);
  const IPtr<test::TModeleServeurEssai> b = Modele(u"B"_qs, u"beta"_qs);
  auto f = Fenetre();
  TypePersonnalisationAffichage affichage;
  affichage.Init();
  const IPtr<IInstanciateurFrameAdminServeur> bandeau(Creer<TBandeauEssai>());
  f->Personnaliser(affichage, false, bandeau.get(), nullptr);
  QMenu* fichier = f->MenuPrincipal()->actions().front()->menu();
  ASSERT_NE(fichier, nullptr);
  const QStringList avant = TextesMenu(fichier);
  f->SurChangementServeurActif(nullptr, a.get(), false);
  ASSERT_NE(f->Bandeau(), nullptr);
  f->SurChangementServeurActif(a.get(), b.get(), false);
  const QStringList attendu = QStringList{u"-"_qs, u"Outils"_qs, u"  Action beta"_qs} + avant;
  EXPECT_EQ(TextesMenu(fichier), attendu) << TextesMenu(fichier).join(u'|').toStdString();
  f->SurChangementServeurActif(b.get(), nullptr, false);
  EXPECT_EQ(f->Bandeau(), nullptr);
  EXPECT_EQ(TextesMenu(fichier), avant);
}

// In remote-list mode the list's entity has its banner (the factory's
// title, no menu of its own), "Mise à jour ..." in the Configuration menu
// while it is shown, and the about box of its banner factory; a server
// without banner, like no server at all, shows the console's about box.
// Another entity is refused.
TEST_F(FormePrincipale, BandeauEtAProposDeLaListeDistante) {
  const IPtr<TEntiteAdministrableListeServeursADistance> liste(Creer<TEntiteAdministrableListeServeursADistance>(
      verrou_.get(), traitements_.get(), u"Gestion des serveurs distants"_qs, QString(), u"IconeAjouterServeur"_qs,
      u"IconeServeur64"_qs, IPtr<IListeServeursAdministresADistance>(Creer<TListeEssai>()).get(), 8191, QString(),
      QString()));
  gestion_->Liste = liste;
  // The entity holds the lock, which holds the manager: let go of it at the end.
  const auto lacher = qScopeGuard([this] { gestion_->Liste = nullptr; });
  int aPropos = 0;
  const IPtr<IInstanciateurFrameAdminServeur> bandeauListe(
      Creer<TInstanciateurFrameBandeauListeServeursADistance>([&aPropos] { ++aPropos; }, u"Liste"_qs));
  auto f = Fenetre();
  TypePersonnalisationAffichage affichage;
  affichage.Init();
  f->Personnaliser(affichage, true, nullptr, bandeauListe.get());
  QMenu* fichier = f->MenuPrincipal()->actions().front()->menu();
  const QStringList avant = TextesMenu(fichier);
  const auto miseAJour = [&] {
    QMenu* configuration = f->MenuPrincipal()->actions().at(1)->menu();
    configuration->aboutToShow();
    return TextesMenu(configuration).count(u"Mise à jour ..."_qs);
  };
  f->SurChangementServeurActif(nullptr, liste.get(), false);
  auto* bandeau = dynamic_cast<TFrameBandeauListeServeursADistance*>(f->Bandeau());
  ASSERT_NE(bandeau, nullptr);
  EXPECT_EQ(bandeau->LabelGestionDesPlannings()->text(), u"Liste"_qs);
  EXPECT_EQ(bandeau->LabelGestionDesPlannings()->font().pointSize(), 18);
  EXPECT_TRUE(bandeau->LabelGestionDesPlannings()->font().bold());
  EXPECT_EQ(bandeau->sizeHint().height(), MettreAEchelle(kHauteurBandeauListe));
  EXPECT_EQ(bandeau->Entite, liste.get());
  EXPECT_EQ(TextesMenu(fichier), avant);
  EXPECT_EQ(miseAJour(), 1);
  ASSERT_TRUE(f->GestionMenuConfiguration()->Action_APropos->isVisible());
  f->GestionMenuConfiguration()->Action_APropos->trigger();
  EXPECT_EQ(aPropos, 1);
  const IPtr<test::TModeleServeurEssai> a = Modele(u"A"_qs, u"alpha"_qs);
  const auto boiteConsole = [&] {
    QString nom;
    test::TPiloteDialogue pilote([&nom](QDialog* d) {
      if (auto* boite = dynamic_cast<TFicheAProposDe*>(d)) nom = boite->NomApplication();
      d->reject();
    });
    f->GestionMenuConfiguration()->Action_APropos->trigger();
    EXPECT_TRUE(pilote.Execute());
    return nom;
  };
  f->SurChangementServeurActif(liste.get(), a.get(), false);
  EXPECT_EQ(boiteConsole(), identite_->TitreComplet());
  EXPECT_EQ(aPropos, 1);
  EXPECT_EQ(miseAJour(), 0);
  f->SurChangementServeurActif(a.get(), nullptr, false);
  EXPECT_EQ(boiteConsole(), identite_->TitreComplet());
  EXPECT_EQ(aPropos, 1);

  std::vector<TypeInfosMenus> menus;
  IPtr<IFournisseurActionsAssistance> fournisseur;
  EXPECT_THROW(bandeauListe->CreerFrameBandeau(f.get(), f->MenuPrincipal(), a.get(), nullptr, Qt::white, QString(),
                                               nullptr, menus, fournisseur),
               EInvalidCast);
}

// The assistance button shows only with a provider, a switch taking it
// away; a click opens the installed window on the current provider.
TEST_F(FormePrincipale, BoutonAssistanceSelonSonFournisseur) {
  class TFournisseurEssai : public TObjetInterfacable, public IFournisseurActionsAssistance {
   public:
    TFournisseurEssai() : TObjetInterfacable(true) {}
    QString NomImageEntete() override { return QString(); }
    TypeActionsAssistance<TActionQuestion> Questions() override { return {}; }
    TypeActionsAssistance<TActionReponse> Reponses() override { return {}; }
    TypeActionsAssistance<TActionService> Services() override { return {}; }
    TypeActionsAssistance<TActionFooter> ActionsFooter() override { return {}; }

   protected:
    bool GetInterface(const TGUID& iid, void** objet) override {
      return RepondreInterfaces<IFournisseurActionsAssistance>(this, iid, objet) ||
             TObjetInterfacable::GetInterface(iid, objet);
    }
  };
  gestion_->Ajouter(Modele(u"A"_qs, u"alpha"_qs));
  auto f = Fenetre();
  f->show();
  EXPECT_FALSE(f->BoutonAssistance()->isVisibleTo(f.get()));
  EXPECT_EQ(f->BoutonAssistance()->text(), u"Assistance"_qs);
  const IPtr<TFournisseurEssai> fournisseur = Creer<TFournisseurEssai>();
  QList<IFournisseurActionsAssistance*> ouvertures;
  const TypeOuvertureFicheAssistance precedente =
      InstallerOuvertureFicheAssistance([&](IFournisseurActionsAssistance* fournisseur) { ouvertures << fournisseur; });
  f->BoutonAssistance()->click();
  EXPECT_TRUE(ouvertures.isEmpty());
  f->SetFournisseurAssistance(fournisseur.get());
  EXPECT_TRUE(f->BoutonAssistance()->isVisibleTo(f.get()));
  f->BoutonAssistance()->click();
  EXPECT_EQ(ouvertures, QList<IFournisseurActionsAssistance*>{fournisseur.get()});
  gestion_->Ajouter(Modele(u"B"_qs, u"beta"_qs));
  EXPECT_FALSE(f->BoutonAssistance()->isVisibleTo(f.get()));
  InstallerOuvertureFicheAssistance(precedente);
}

}  // namespace
}  // namespace orvane
