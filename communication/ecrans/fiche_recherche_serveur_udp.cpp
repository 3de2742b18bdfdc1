/*
 * Runs a modal dialog that lists the servers answering a UDP search and lets the user pick one.
 * FRecherche sends the requests and keeps the servers found; its SurChangement calls
 * RafraichirListe, and the columns of the list read their cells back from FRecherche. Preparer
 * must come before Demarrer, since it supplies the request and the destinations, and Demarrer
 * before the modal loop. The selection and hints of FListe count rows from 1, while the search and
 * the columns count from 0.
 */
#include "communication/ecrans/fiche_recherche_serveur_udp.h"

#include "application/messages/message_simple.h"
#include "communication/ecrans/parametrage_recherche_udp.h"
#include "foundation/network/ports_tcp.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace orvane {

namespace {

// The lines the list shows at least.
constexpr int32_t kLignesVisiblesRecherche = 8;

}  // namespace

TInfoColonneListeServeursUDP::TInfoColonneListeServeursUDP(TFicheRechercheServeurParUDP* fiche, int32_t colonne)
    : FFiche(fiche), FColonne(colonne) {}

TypeCelluleLigne TInfoColonneListeServeursUDP::CelluleLigne(int32_t ligne) {
  TRechercheServeurUDP& r = FFiche->Recherche();
  if (ligne < 0 || ligne >= r.NombreLignes()) return {};
  TypeCelluleLigne c = r.Cellule(ligne, FColonne);
  // Without the base column, the version column carries the unknown server's text alone.
  if (!FFiche->AvecBase() && FColonne == 2 && r.Ligne(ligne).GenreProduit == POV_NONASSIGNE) {
    c = r.Cellule(ligne, 1);
    c.Etendue = false;
  }
  if (!FFiche->AvecBase() && FColonne == 0) c.Etendue = false;
  return c;
}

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
  FListe = new TOvSkinListe(this);
  FListe->setObjectName(u"ListeServeursUDP"_qs);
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
  FListe->SurSelection = [this](QObject*) { MettreAJourBoutonCreer(); };
  // A row that cannot be chosen says why on each of its cells.
  FListe->SurAccederHint = [this](QObject*, int32_t, int32_t ligne, const QString&, int32_t&) {
    return ligne >= 1 && ligne <= FRecherche.NombreLignes() ? FRecherche.Indication(ligne - 1) : QString();
  };
  FListe->SurForcerHint = [this](QObject*, int32_t ligne, const QString&) {
    return ligne >= 1 && ligne <= FRecherche.NombreLignes() && !FRecherche.Indication(ligne - 1).isEmpty();
  };
  FListe->OnDblClick = [this](QObject*) {
    if (FListe->NombreLignesSelectionnees() > 0) ActionEdition();
  };
  FListe->OnKeyDown = [this](QObject*, uint16_t& touche, Qt::KeyboardModifiers) {
    if (touche == VK_RETURN) ActionEdition();
  };
  FRecherche.SurChangement = [this] { RafraichirListe(); };
}

// FListe is a child widget, so Qt deletes it in the base destructor, after FRecherche and the
// other members are gone. The list callbacks cleared here capture this and read those members, so
// they must not run that late.
TFicheRechercheServeurParUDP::~TFicheRechercheServeurParUDP() {
  FMinuterie.stop();
  FRecherche.SurChangement = nullptr;
  FListe->SurSelection = nullptr;
  FListe->SurAccederHint = nullptr;
  FListe->SurForcerHint = nullptr;
}

// Nothing is sent here: the request, the grading values and the destinations are only stored for
// Demarrer. identite is dereferenced at once and must not be null. An empty caption or consigne
// keeps the text set by the constructor.
void TFicheRechercheServeurParUDP::Preparer(IInformationApplication* identite,
                                            const TypeParametresRechercheUDP& parametres,
                                            const TypeParametresRechercheUDP& defauts, bool avecBase,
                                            int32_t nombreNumeros, uint32_t produits, uint32_t genres,
                                            const QString& captionSelection, const QString& caption,
                                            const QString& consigne) {
  FRecherche.Configurer(DemandePresenceUDP(identite->TexteVersion(4, OTV_Titre)), identite->Version(), identite->Pays(),
                        nombreNumeros, produits, genres);
  if (!caption.isEmpty()) setWindowTitle(caption);
  if (!consigne.isEmpty()) FLabelConsigne->setText(consigne);
  FDefauts = defauts;
  FAvecBase = avecBase;
  FRecherche.DefinirParametres(parametres);
  // numero is the column number that Cellule switches on, not the position in the list. Without
  // the base column the list shows 0 and 2, and 2 still means the version.
  const auto colonne = [this](int32_t numero, const QString& nom, const QString& titre, int32_t largeur) {
    TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneListeServeursUDP>(
        FListe, nullptr, nom, titre, titre, largeur, QString(), false, nullptr, this, numero);
  };
  // The widths asked for add up to 162 + 390 + 230 = 782 with the base column and 162 + 230 = 392
  // without it.
  colonne(0, u"NomPoste"_qs, SColonnePoste.Charger(), 162);
  if (avecBase) colonne(1, u"NomBase"_qs, SColonneNomBase.Charger(), 390);
  colonne(2, u"Version"_qs, SColonneVersionServeurUdp.Charger(), 230);
  // Plain rows: no fixed column.
  FListe->SetFixedCols(0);
  // Every column in view at the first show, the version included, and room for a few servers.
  FListe->setMinimumWidth(FListe->LargeurTotaleColonnes());
  FListe->setMinimumHeight(FListe->HauteurPourLignes(kLignesVisiblesRecherche));
  FEditPortUDP->setText(PortTCPEnChaine(parametres.PortUDP));
  FBoutonCreer->setText(captionSelection);
}

// The timer starts only after the search has opened its socket and sent its first request, so no
// tick can use a socket that failed to open. Either failure is shown here and gives false, and
// RechercherServeurParUDP then skips the modal loop.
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

// Timers still fire while a modal message is open, so a running one could fail again and stack a
// second message. It is restarted only if it was running on entry.
void TFicheRechercheServeurParUDP::AfficherEchec(const Exception& e) {
  const bool active = FMinuterie.isActive();
  FMinuterie.stop();
  AfficherMessage(e.Message());
  if (active) FMinuterie.start();
}

// Called from the timer's signal, and Qt does not support exceptions leaving a slot, so a failed
// send ends here as a message. The timer goes on and the next tick tries again.
void TFicheRechercheServeurParUDP::Tic() {
  try {
    FRecherche.Tic();
  } catch (const Exception& e) {
    AfficherEchec(e);
  }
}

// Applies the port field once the focus has left it. Only a port that differs from the current one
// restarts the search, so passing through the field does not empty the list. With 5000 in use,
// typing 6000 restarts on 6000, while blank or refused text puts 5000 back, the blank one without
// a message.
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
  // Read back from FRecherche rather than from the text, so the field shows the port in use on
  // every path.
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
  FListe->SetNombreLignesGrille(FRecherche.NombreLignes());
  const int32_t ligne = avecSelection ? FRecherche.LigneDeAdresse(selection.Adresse) : -1;
  if (ligne >= 0)
    FListe->SetLignesSelectionnees(std::vector<int32_t>{ligne + 1});
  else
    FListe->AnnulerSelection();
  FListe->Invalidate();
  // Called even when the selection has not moved, as a new answer can change the grade of the
  // selected row.
  MettreAJourBoutonCreer();
}

// Needs exactly one selected row; none or several give false and leave serveur untouched.
bool TFicheRechercheServeurParUDP::ServeurSelectionne(TypeAffichageServeurUDP& serveur) const {
  if (FListe->NombreLignesSelectionnees() != 1) return false;
  const int32_t ligne = FListe->GetLigneSelectionnee(1) - 1;
  if (ligne < 0 || ligne >= FRecherche.NombreLignes()) return false;
  serveur = FRecherche.Ligne(ligne);
  return true;
}

void TFicheRechercheServeurParUDP::MettreAJourBoutonCreer() {
  TypeAffichageServeurUDP serveur;
  // The operands are evaluated from the left, so the grade is read only once ServeurSelectionne
  // has filled serveur.
  FBoutonCreer->setEnabled(ServeurSelectionne(serveur) &&
                           TRechercheServeurUDP::EstChoisissable(serveur.VersionCompatible));
}

// The button's state is the one test of whether the row can be chosen, so a double click or Enter
// on a refused row does nothing.
void TFicheRechercheServeurParUDP::ActionEdition() {
  if (FBoutonCreer->isEnabled()) SetModalResult(kResultatOk);
}

bool TFicheRechercheServeurParUDP::eventFilter(QObject* objet, QEvent* evenement) {
  // Leaving for the close button skips the check, so a wrong port does not hold up the closing.
  // The zero delay runs SortiePort after the focus change has finished, because it may show a
  // message or move the focus itself. With the form as context, the call is dropped if the form is
  // destroyed first.
  if (objet == FEditPortUDP && evenement->type() == QEvent::FocusOut && QApplication::focusWidget() != FBoutonFermer)
    QTimer::singleShot(0, this, [this] { SortiePort(); });
  return TOvSkinForm::eventFilter(objet, evenement);
}

bool RechercherServeurParUDP(TypeParametresRechercheUDP& parametres, const TypeParametresRechercheUDP& defauts,
                             IInformationApplication* identite, bool avecBase, int32_t nombreNumeros, uint32_t produits,
                             uint32_t genres, const QString& captionSelection, TypeAffichageServeurUDP& serveur,
                             const QString& caption, const QString& consigne,
                             const TFabriqueSocketRechercheUDP& fabrique) {
  std::unique_ptr<ISocketRechercheUDP> socket = fabrique ? fabrique() : std::make_unique<TSocketRechercheUDP>();
  TFicheRechercheServeurParUDP fiche(FicheParentePourDialogue(), std::move(socket));
  fiche.Preparer(identite, parametres, defauts, avecBase, nombreNumeros, produits, genres, captionSelection, caption,
                 consigne);
  bool choisi = false;
  // The selection is read after the modal loop has ended, while the form and its list still exist.
  // serveur keeps its former value when the result is false.
  if (fiche.Demarrer() && fiche.ExecuterModal() == kResultatOk) choisi = fiche.ServeurSelectionne(serveur);
  parametres = fiche.Parametres();
  return choisi;
}

}  // namespace orvane
