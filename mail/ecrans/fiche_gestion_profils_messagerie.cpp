/*
 * Edits the mail profiles of a server in a local table and sends the changes once the modal form
 * has closed with OK. The list shows the table in name order, and FSelection holds the number of
 * the profile whose settings are in the frame, with 0 for none. Profiles are tracked by number
 * because a creation, a rename or a deletion can move the lines. The settings typed in the frame
 * reach the table through EnregistrerFrame, which must run before the selection changes.
 * Cancelling drops the table without calling the server's update.
 */
#include "mail/ecrans/fiche_gestion_profils_messagerie.h"

#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "mail/ecrans/frame_parametres_messagerie.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace orvane {

namespace {

constexpr int32_t kLargeurListeProfils = 250;
constexpr int32_t kLignesFixesProfils = 2;

}  // namespace

// Goes from line to number to article at each call, so the cell follows the current name order. A
// line without a profile gives number 0, the read fails and a default cell is returned.
TypeCelluleLigne TInfoColonneNomProfil::CelluleLigne(int32_t ligne) {
  TypeCelluleLigne cellule;
  TypeAffProfilMessagerie article;
  if (!FFiche->Table().LireArticle(FFiche->NumeroALaLigne(ligne), article)) return cellule;
  cellule.Infos = TypeInfosCell::CreateStd(article.Profil.Nom, kAlignementGauche, QString());
  return cellule;
}

void TInfoColonneNomProfil::AppliquerProcedureEdition(int32_t /*col*/, int32_t row,
                                                      TypeToucheDeValidation& toucheFinale, bool& continuerEdition) {
  continuerEdition = false;
  toucheFinale = tvAucune;
  FFiche->EditerNom(row - kLignesFixesProfils);
}

TFicheGestionProfilsMessagerie::TFicheGestionProfilsMessagerie(QWidget* owner,
                                                               IInformationApplication* informationApplication,
                                                               ISessionsClientsHttp* sessions, IAttente* attente)
    : TOvSkinForm(owner, SCaptionGestionProfilsMessagerie.Charger(), 1), FTable(Creer<TAffichageProfilMessagerie>()) {
  auto* disposition = new QVBoxLayout(this);
  auto* corps = new QHBoxLayout;
  FListe = new TOvSkinListe(this);
  FListe->setObjectName(u"ListeProfils"_qs);
  FListe->setFixedWidth(kLargeurListeProfils);
  corps->addWidget(FListe);
  auto* panneau = new QVBoxLayout;
  FLibelleSelection = new QLabel(SSelectionnerProfilMessagerie.Charger(), this);
  panneau->addWidget(FLibelleSelection);
  // The frame needs parameters at construction, before any profile is chosen. These defaults stay
  // hidden until Selectionner loads the settings of a real profile.
  TypeParametresSmtp parametres{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
  InitialiserValeursChiffrees(parametres);
  FFrame = new TFrameParametresMessagerie(this, informationApplication, sessions, attente, parametres, true);
  FFrame->hide();
  panneau->addWidget(FFrame, 1);
  corps->addLayout(panneau, 1);
  disposition->addLayout(corps, 1);
  auto* boutons = new QHBoxLayout;
  FBoutonValider = new QPushButton(SValiderProfilsMessagerie.Charger(), this);
  FBoutonAnnuler = new QPushButton(SAnnulerProfilsMessagerie.Charger(), this);
  boutons->addStretch(1);
  boutons->addWidget(FBoutonValider);
  boutons->addWidget(FBoutonAnnuler);
  disposition->addLayout(boutons);

  TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneNomProfil>(
      FListe, nullptr, u"Nom"_qs, STitreColonneNomProfil.Charger(), STitreColonneNomProfil.Charger(),
      kLargeurListeProfils - 20, QString(), true, nullptr, this);
  FListe->SetFixedCols(0);
  FListe->SetVelmoOptions(AvecCreation | AvecSuppression | AvecModification);
  FListe->SetLibelleCreationCourt(SNouveauProfilMessagerie.Charger());
  FListe->SetLibelleCreationLong(SNouveauProfilMessagerie.Charger());
  // The creation button takes the same path as the creation row: a negative line opens an empty
  // name input, and ValiderNom creates the profile.
  FListe->SurCreation = [this](QObject*) {
    EditerNom(-1);
    return false;
  };
  FListe->SurSelection = [this](QObject*) {
    const int32_t ligne = FListe->NombreLignesSelectionnees() == 1 ? FListe->GetLigneSelectionnee(1) - 1 : -1;
    // Selectionner sets FSelection before it selects the line in the list, so a selection event
    // raised by that call finds the same number here and does not start the work again.
    if (NumeroALaLigne(ligne) != FSelection) Selectionner(ligne);
  };
  FListe->SurSuppression = [this](QObject*) { SupprimerSelection(); };
  connect(FBoutonValider, &QPushButton::clicked, this, [this] {
    EnregistrerFrame();
    SetModalResult(kResultatOk);
  });
  connect(FBoutonAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  RafraichirListe();
}

// The list is a child widget, destroyed by the Qt base class after this body and after the form's
// own members. Its callbacks capture this and use FTable, so they are cleared before the table is
// freed.
TFicheGestionProfilsMessagerie::~TFicheGestionProfilsMessagerie() {
  FListe->SurCreation = nullptr;
  FListe->SurSelection = nullptr;
  FListe->SurSuppression = nullptr;
  FTable->Free();
}

// Hiding the frame and resetting FSelection detach the settings on screen from the new table.
// Otherwise the next EnregistrerFrame could write them into a profile that happens to have the old
// number.
void TFicheGestionProfilsMessagerie::Charger(const TArrayProfilMessagerie& profils) {
  FTable->Charger(profils);
  FSelection = 0;
  FFrame->hide();
  RafraichirListe();
}

Cardinal TFicheGestionProfilsMessagerie::NumeroALaLigne(int32_t ligne) const {
  if (ligne < 0 || ligne >= FTable->NombreArticles()) return 0;
  return FTable->OrdreNom()->NumeroALaPosition(ligne + 1);
}

// Searches line by line, since the position of a number depends on the current names. Callers
// treat -1 as no selection.
int32_t TFicheGestionProfilsMessagerie::LigneDuNumero(Cardinal numero) const {
  for (int32_t ligne = 0; ligne < FTable->NombreArticles(); ++ligne)
    if (NumeroALaLigne(ligne) == numero) return ligne;
  return -1;
}

Cardinal TFicheGestionProfilsMessagerie::NumeroSelectionne() const { return FSelection; }

void TFicheGestionProfilsMessagerie::EnregistrerFrame() {
  // isVisibleTo asks whether the frame itself is hidden, whatever the state of the form. The save
  // in EnvoyerModifications thus still works after the modal form has closed, when isVisible would
  // be false.
  if (FSelection != 0 && FFrame->isVisibleTo(this)) FTable->EnregistrerConfig(FSelection, FFrame->Enregistrer());
}

// The save comes first because it writes to the profile in FSelection; after the assignment below,
// the old settings would go into the newly chosen profile.
void TFicheGestionProfilsMessagerie::Selectionner(int32_t ligne) {
  EnregistrerFrame();
  FSelection = NumeroALaLigne(ligne);
  if (FSelection == 0) {
    FListe->AnnulerSelection();
    FFrame->hide();
    return;
  }
  FListe->SetLignesSelectionnees(std::vector<int32_t>{ligne + 1});
  TypeAffProfilMessagerie article;
  FTable->LireArticle(FSelection, article);
  FFrame->Charger(article.Profil.ConfigSmtp);
  FFrame->show();
}

void TFicheGestionProfilsMessagerie::ValiderNom(int32_t ligne, const QString& nom) {
  if (nom.isEmpty()) return;
  Cardinal numero = 0;
  // A creation moves the selection to the new profile, so the settings of the one shown are stored
  // before that.
  if (ligne < 0) {
    EnregistrerFrame();
    numero = FTable->CreerProfil(nom);
  } else if (const Cardinal existant = NumeroALaLigne(ligne); existant != 0) {
    // A refused rename gives 0, like a refused creation, so both reach the same message below.
    numero = FTable->Renommer(existant, nom) ? existant : 0;
  }
  RafraichirListe();
  if (numero == 0) {
    AfficherMessage(SProfilMessagerieExistant.Charger());
    return;
  }
  FSelection = 0;
  Selectionner(LigneDuNumero(numero));
}

void TFicheGestionProfilsMessagerie::EditerNom(int32_t ligne) {
  QString nom;
  TypeAffProfilMessagerie article;
  if (ligne >= 0 && FTable->LireArticle(NumeroALaLigne(ligne), article)) nom = article.Profil.Nom;
  TypeParametresSaisieEnPlace parametres;
  parametres.MaxLength = kLongueurMaxNomProfil;
  parametres.AutoSelect = true;
  TypeToucheDeValidation touche = tvAucune;
  const TVueGrille grille = FListe->Vue();
  const int32_t rangee = ligne < 0 ? kLignesFixesProfils - 1 : ligne + kLignesFixesProfils;
  if (SaisieTexteEnPlace(grille.Widget(), grille.CellRect(0, rangee, true), parametres, touche, nom))
    ValiderNom(ligne, nom);
}

// With FSelection at 0 and the frame hidden, no later save can target the deleted profile, and
// RafraichirListe finds no line to select again.
void TFicheGestionProfilsMessagerie::SupprimerSelection() {
  if (FSelection != 0) FTable->SupprimerProfil(FSelection);
  FSelection = 0;
  FFrame->hide();
  RafraichirListe();
}

QStringList TFicheGestionProfilsMessagerie::EnvoyerModifications(IServiceProfilsMessagerie& service) {
  EnregistrerFrame();
  return FTable->EnvoyerModifications(service);
}

void TFicheGestionProfilsMessagerie::RafraichirListe() {
  FListe->SetNombreLignesGrille(FTable->NombreArticles());
  // Looks the selection up by number after the line count is updated, because a new name can move
  // the profile. If "Alpha" becomes "Zeta", its line goes from the top towards the bottom and the
  // selection follows it.
  const int32_t ligne = LigneDuNumero(FSelection);
  if (ligne >= 0)
    FListe->SetLignesSelectionnees(std::vector<int32_t>{ligne + 1});
  else
    FListe->AnnulerSelection();
  FListe->Invalidate();
}

void TFicheGestionProfilsMessagerie::GererProfilsMessagerie(IInformationApplication* informationApplication,
                                                            ISessionsClientsHttp* sessions, IAttente* attente,
                                                            IServiceProfilsMessagerie* service, QWidget* owner) {
  if (!service) return;
  TFicheGestionProfilsMessagerie fiche(owner ? owner : FicheParentePourDialogue(), informationApplication, sessions,
                                       attente);
  fiche.Charger(service->RecupererListe());
  // Any result other than OK leaves before the sending step, and the edited table disappears with
  // the form.
  if (fiche.ExecuterModal() != kResultatOk) return;
  const QStringList echecs = fiche.EnvoyerModifications(*service);
  if (!echecs.isEmpty()) AfficherMessage(ResumeEchecsProfils(echecs));
}

// Each helper object is taken from objets when it provides the interface, otherwise from the
// extension dictionary; one found in neither place is passed on as null. Without a profile service
// nothing opens. An owner that is not a widget becomes null through qobject_cast, and the form
// then takes the default dialog parent.
void TMakerFicheGestionProfilsMessagerie::GererProfilsMessagerie(QObject* proprietaire, IInterface* serviceProfils,
                                                                 IInterface* objets) {
  IPtr<IServiceProfilsMessagerie> service;
  if (!Supports(serviceProfils, service)) return;
  IPtr<IInformationApplication> identite;
  IPtr<ISessionsClientsHttp> sessions;
  IPtr<IAttente> attente;
  if (!Supports(objets, identite)) TSingletonDictionnaireExtensions::TryGetExtension(identite);
  if (!Supports(objets, sessions)) TSingletonDictionnaireExtensions::TryGetExtension(sessions);
  if (!Supports(objets, attente)) TSingletonDictionnaireExtensions::TryGetExtension(attente);
  TFicheGestionProfilsMessagerie::GererProfilsMessagerie(identite.get(), sessions.get(), attente.get(), service.get(),
                                                         qobject_cast<QWidget*>(proprietaire));
}

bool TMakerFicheGestionProfilsMessagerie::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFicheGestionProfilsMessagerie>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerFicheGestionProfilsMessagerie() {
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IFicheGestionProfilsMessagerie::IID},
      IPtr<IFicheGestionProfilsMessagerie>(Creer<TMakerFicheGestionProfilsMessagerie>()));
}

}  // namespace orvane
