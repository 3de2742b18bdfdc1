#include "communication/ecrans/fiche_recherche_serveur_udp.h"

#include "application/message_simple.h"
#include "communication/ecrans/parametrage_recherche_udp.h"
#include "foundation/network/ports_tcp.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/boites_dialogue.h"
#include "ui/forms/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

TInfoColonneListeServeursUDP::TInfoColonneListeServeursUDP(TOvListeTableau* liste, TFicheRechercheServeurParUDP* fiche,
                                                           int32_t colonne, const QString& nom, const QString& titre,
                                                           int32_t largeur)
    : TOvColonneTableau(liste, nom, titre, largeur), FFiche(fiche), FColonne(colonne) {}

TypeCelluleListe TInfoColonneListeServeursUDP::Cellule(int32_t ligne) {
  TRechercheServeurUDP& r = FFiche->Recherche();
  if (ligne < 0 || ligne >= r.NombreLignes()) return {};
  TypeCelluleListe c = r.Cellule(ligne, FColonne);
  // Without the base column, the version column carries the unknown server's text alone.
  if (!FFiche->AvecBase() && FColonne == 2 && r.Ligne(ligne).GenreProduit == POV_NONASSIGNE) {
    c = r.Cellule(ligne, 1);
    c.Fusionnee = false;
  }
  if (!FFiche->AvecBase() && FColonne == 0) c.Fusionnee = false;
  return c;
}

TypeHintCelluleListe TInfoColonneListeServeursUDP::Hint(int32_t ligne) {
  TRechercheServeurUDP& r = FFiche->Recherche();
  if (ligne < 0 || ligne >= r.NombreLignes()) return {};
  return {r.Indication(ligne), 0, true};
}

void TInfoColonneListeServeursUDP::ActionEdition(int32_t) { FFiche->ActionEdition(); }

TFicheRechercheServeurParUDP::TFicheRechercheServeurParUDP(QWidget* proprietaire,
                                                           std::unique_ptr<ISocketRechercheUDP> socket,
                                                           TSourceCompteur horloge)
    : TOvSkinForm(proprietaire, 1), FRecherche(std::move(socket), std::move(horloge)) {
  setWindowTitle(SRechercherUnServeur.Charger());
  auto* disposition = new QVBoxLayout(this);
  auto* ligne = new QHBoxLayout;
  ligne->setSpacing(5);
  FLabelConsigne = new QLabel(SConsigneRechercheUDP.Charger(), this);
  FEditPortUDP = new QLineEdit(this);
  FEditPortUDP->setMaximumWidth(80);
  FBoutonParametrage = new TOvFlatBoutonImage(this);
  FBoutonParametrage->SetGlyph(kGlyphParametrageRecherche, QColor(Qt::darkGray));
  ligne->addWidget(FLabelConsigne);
  ligne->addWidget(FEditPortUDP);
  ligne->addWidget(FBoutonParametrage);
  ligne->addStretch(1);
  disposition->addLayout(ligne);
  FListe = new TOvListeTableau(this);
  disposition->addWidget(FListe, 1);
  auto* boutons = new QHBoxLayout;
  FBoutonCreer = new QPushButton(this);
  FBoutonCreer->setEnabled(false);
  FBoutonFermer = new QPushButton(SBoutonFermer.Charger(), this);
  boutons->addStretch(1);
  boutons->addWidget(FBoutonCreer);
  boutons->addWidget(FBoutonFermer);
  disposition->addLayout(boutons);

  FMinuterie.setInterval(static_cast<int>(kPeriodeRechercheUDP));
  connect(&FMinuterie, &QTimer::timeout, this, [this] { Tic(); });
  connect(FBoutonCreer, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(FBoutonFermer, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(FBoutonParametrage, &QToolButton::clicked, this, [this] { Parametrer(); });
  FEditPortUDP->installEventFilter(this);
  FListe->SurSelection = [this] { MettreAJourBoutonCreer(); };
  FRecherche.SurChangement = [this] { RafraichirListe(); };
}

TFicheRechercheServeurParUDP::~TFicheRechercheServeurParUDP() {
  FMinuterie.stop();
  FRecherche.SurChangement = nullptr;
  FListe->SurSelection = nullptr;
}

void TFicheRechercheServeurParUDP::Preparer(IInformationApplication* identite,
                                            const TypeParametresRechercheUDP& parametres,
                                            const TypeParametresRechercheUDP& defauts, bool avecBase,
                                            int32_t nombreNumeros, uint32_t produits, uint32_t genres,
                                            const QString& captionSelection, const QString& caption,
                                            const QString& consigne) {
  FRecherche.Configurer(DemandePresenceUDP(identite->TexteVersion(4, OTV_Titre)), identite->Version(),
                        identite->Pays(), nombreNumeros, produits, genres);
  if (!caption.isEmpty()) setWindowTitle(caption);
  if (!consigne.isEmpty()) FLabelConsigne->setText(consigne);
  FDefauts = defauts;
  FAvecBase = avecBase;
  FRecherche.DefinirParametres(parametres);
  new TInfoColonneListeServeursUDP(FListe, this, 0, u"NomPoste"_qs, SColonnePoste.Charger(), 162);
  if (avecBase) new TInfoColonneListeServeursUDP(FListe, this, 1, u"NomBase"_qs, SColonneNomBase.Charger(), 390);
  new TInfoColonneListeServeursUDP(FListe, this, 2, u"Version"_qs, SColonneVersion.Charger(), 230);
  // Every column in view at the first show, the version included.
  FListe->setMinimumWidth(FListe->LargeurColonnesVisibles());
  FEditPortUDP->setText(PortTCPEnChaine(parametres.PortUDP));
  FBoutonCreer->setText(captionSelection);
}

bool TFicheRechercheServeurParUDP::Demarrer() {
  try {
    FRecherche.Demarrer();
  } catch (const Exception& e) {
    FMinuterie.stop();
    AfficherMessage(e.Message());
    return false;
  }
  FMinuterie.start();
  return true;
}

void TFicheRechercheServeurParUDP::AfficherEchec(const Exception& e) {
  const bool active = FMinuterie.isActive();
  FMinuterie.stop();
  AfficherMessage(e.Message());
  if (active) FMinuterie.start();
}

void TFicheRechercheServeurParUDP::Tic() {
  try {
    FRecherche.Tic();
  } catch (const Exception& e) {
    AfficherEchec(e);
  }
}

void TFicheRechercheServeurParUDP::SortiePort() {
  const QString texte = FEditPortUDP->text();
  if (!texte.trimmed().isEmpty()) {
    uint16_t port = 0;
    QString message;
    if (!VerifierPortTCP(texte, true, {}, port, message)) {
      AfficherMessage(message);
      FEditPortUDP->setFocus();
    } else if (port != FRecherche.Parametres().PortUDP) {
      TypeParametresRechercheUDP p = FRecherche.Parametres();
      p.PortUDP = port;
      FRecherche.DefinirParametres(p);
      try {
        FRecherche.Redemarrer();
      } catch (const Exception& e) {
        AfficherEchec(e);
      }
    }
  }
  FEditPortUDP->setText(PortTCPEnChaine(FRecherche.Parametres().PortUDP));
}

void TFicheRechercheServeurParUDP::Parametrer() {
  TypeParametresRechercheUDP p = FRecherche.Parametres();
  if (!ParametrerRechercheUDP(p, FDefauts)) return;
  FRecherche.DefinirParametres(p);
  FEditPortUDP->setText(PortTCPEnChaine(p.PortUDP));
  try {
    FRecherche.Redemarrer();
  } catch (const Exception& e) {
    AfficherEchec(e);
  }
}

void TFicheRechercheServeurParUDP::RafraichirListe() {
  TypeAffichageServeurUDP selection;
  const bool avecSelection = ServeurSelectionne(selection);
  FListe->SetNombreLignes(FRecherche.NombreLignes());
  FListe->SelectionnerLigne(avecSelection ? FRecherche.LigneDeAdresse(selection.Adresse) : -1);
  MettreAJourBoutonCreer();
}

bool TFicheRechercheServeurParUDP::ServeurSelectionne(TypeAffichageServeurUDP& serveur) const {
  const int32_t ligne = FListe->LigneSelectionnee();
  if (ligne < 0 || ligne >= FRecherche.NombreLignes()) return false;
  serveur = FRecherche.Ligne(ligne);
  return true;
}

void TFicheRechercheServeurParUDP::MettreAJourBoutonCreer() {
  TypeAffichageServeurUDP serveur;
  FBoutonCreer->setEnabled(ServeurSelectionne(serveur) &&
                           TRechercheServeurUDP::EstChoisissable(serveur.VersionCompatible));
}

void TFicheRechercheServeurParUDP::ActionEdition() {
  if (FBoutonCreer->isEnabled()) SetModalResult(kResultatOk);
}

bool TFicheRechercheServeurParUDP::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FEditPortUDP && evenement->type() == QEvent::FocusOut &&
      QApplication::focusWidget() != FBoutonFermer)
    QTimer::singleShot(0, this, [this] { SortiePort(); });
  return TOvSkinForm::eventFilter(objet, evenement);
}

bool RechercherServeurParUDP(TypeParametresRechercheUDP& parametres, const TypeParametresRechercheUDP& defauts,
                             IInformationApplication* identite, bool avecBase, int32_t nombreNumeros,
                             uint32_t produits, uint32_t genres, const QString& captionSelection,
                             TypeAffichageServeurUDP& serveur, const QString& caption, const QString& consigne,
                             const TFabriqueSocketRechercheUDP& fabrique) {
  std::unique_ptr<ISocketRechercheUDP> socket = fabrique ? fabrique() : std::make_unique<TSocketRechercheUDP>();
  TFicheRechercheServeurParUDP fiche(FicheParentePourDialogue(), std::move(socket));
  fiche.Preparer(identite, parametres, defauts, avecBase, nombreNumeros, produits, genres, captionSelection,
                 caption, consigne);
  bool choisi = false;
  if (fiche.Demarrer() && fiche.ExecuterModal() == kResultatOk) choisi = fiche.ServeurSelectionne(serveur);
  parametres = fiche.Parametres();
  return choisi;
}

}  // namespace orvane
