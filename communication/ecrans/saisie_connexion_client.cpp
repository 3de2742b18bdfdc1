/*
 * Runs the direct-connection dialog and turns its three texts into a host, a port, a designation
 * and a product. SaisirConnexionClient builds the form, runs it modally, then has the rules object
 * compute the results from the final texts. Meanwhile text changes refresh the OK button, and
 * focus leaving the host or port field may make the rules object forget the server picked by the
 * search. Two flags carry that choice: one is cleared when a field departs from the server, the
 * other stays set and decides which designation is returned.
 */
#include "communication/ecrans/saisie_connexion_client.h"

#include "application/messages/message_simple.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

// The entry port is kept as text, in the form the field shows it, so that Valider can detect a
// change by comparing strings.
TSaisieConnexionClient::TSaisieConnexionClient(TypePortsTCP portsInterdits, const QString& hote, uint16_t port,
                                               const QString& designation)
    : FPortsInterdits(std::move(portsInterdits)),
      FHoteEntree(hote),
      FPortEntree(PortTCPEnChaine(port)),
      FDesignationEntree(designation) {}

// Runs on each text change, so it stays silent: the message from the port check is dropped here
// and shown only by SortiePort. The designation is not trimmed, so one made of spaces counts as
// filled.
bool TSaisieConnexionClient::ValidationPossible(const QString& hote, const QString& port,
                                                const QString& designation) const {
  if (hote.trimmed().isEmpty() || port.trimmed().isEmpty() || designation.isEmpty()) return false;
  uint16_t numero = 0;
  QString message;
  return VerifierPortTCP(port, false, FPortsInterdits, numero, message);
}

bool TSaisieConnexionClient::SortiePort(const QString& port, QString& message) {
  // An empty port gets its own message and returns early; a server chosen earlier stays
  // remembered.
  if (port.trimmed().isEmpty()) {
    message = SPortNonRenseigne.Charger();
    return false;
  }
  uint16_t numero = 0;
  const bool valide = VerifierPortTCP(port, false, FPortsInterdits, numero, message);
  // Only a valid port can forget the server. With 49300 chosen, leaving the field on 49300 keeps
  // it and on 49301 forgets it; typing 49300 again does not bring it back.
  if (valide && FServeurChoisi && numero != FServeur.PortTCP) FServeurChoisi = false;
  return valide;
}

// The comparison is exact and untrimmed, so even an added space forgets the server.
void TSaisieConnexionClient::SortieHote(const QString& hote) {
  if (FServeurChoisi && hote != FServeur.Hote) FServeurChoisi = false;
}

// Copies the whole row, because the later comparisons need its host and port and Valider needs its
// product. Nothing resets FChoisiParRecherche afterwards, unlike FServeurChoisi.
void TSaisieConnexionClient::ServeurChoisi(const TypeAffichageServeurUDP& serveur) {
  FServeur = serveur;
  FServeurChoisi = true;
  FChoisiParRecherche = true;
}

void TSaisieConnexionClient::Valider(const QString& texteHote, const QString& textePort,
                                     const QString& texteDesignation, QString& hote, uint16_t& port,
                                     QString& designation, TypeProduitOrvane& produit) const {
  // Converted before any output is written, so an invalid port raises with the caller's four
  // values untouched.
  const uint16_t numero = ChaineEnPortTCP(textePort.trimmed());
  // The raw texts are compared with the entry's. If neither changed, produit keeps the caller's
  // value; if the port went from 49300 to 49301 without a search, it becomes POV_NONASSIGNE.
  if (texteHote != FHoteEntree || textePort != FPortEntree)
    produit = FServeurChoisi ? FServeur.GenreProduit : POV_NONASSIGNE;
  hote = texteHote.trimmed();
  port = numero;
  // After a search the typed designation is ignored in favour of the entry's, even if the server
  // was forgotten since.
  designation = FChoisiParRecherche ? FDesignationEntree : texteDesignation;
}

TFicheSaisieConnexionClient::TFicheSaisieConnexionClient(QWidget* proprietaire, IInformationApplication* identite,
                                                         const TypeParametresRechercheUDP& defauts,
                                                         const TypeParametresRechercheUDP& parametres,
                                                         bool avecRecherche, int32_t nombreNumeros, uint32_t produits,
                                                         uint32_t genres, const TypePortsTCP& portsInterdits,
                                                         const QString& hote, uint16_t port, const QString& designation,
                                                         TFabriqueSocketRechercheUDP fabrique)
    : TOvSkinForm(proprietaire, 1),
      FSaisie(portsInterdits, hote, port, designation),
      FIdentite(identite),
      FDefauts(defauts),
      FParametres(parametres),
      FNombreNumeros(nombreNumeros),
      FProduits(produits),
      FGenres(genres),
      FFabrique(std::move(fabrique)) {
  setWindowTitle(SModifierLeServeur.Charger());
  auto* disposition = new QVBoxLayout(this);

  auto* panelSaisie = new TOvSkinPanel(this);
  auto* saisie = new QFormLayout(panelSaisie);
  saisie->addRow(new QLabel(SExplicationsConnexion.Charger(), panelSaisie));
  FEditNomDHote = new QLineEdit(hote, panelSaisie);
  FEditPort = new QLineEdit(PortTCPEnChaine(port), panelSaisie);
  FEditDescription = new QLineEdit(designation, panelSaisie);
  saisie->addRow(SLibelleNomDomaine.Charger(), FEditNomDHote);
  saisie->addRow(SLibellePortTCP.Charger(), FEditPort);
  saisie->addRow(SLibelleDesignation.Charger(), FEditDescription);
  disposition->addWidget(panelSaisie);

  FPanelRecherche = new TOvSkinPanel(this);
  auto* recherche = new QHBoxLayout(FPanelRecherche);
  recherche->setSpacing(10);
  recherche->addWidget(new QLabel(SRechercherServeurUDP.Charger(), FPanelRecherche));
  FBtnRechercher = new TOvFlatBoutonImage(FPanelRecherche);
  FBtnRechercher->SetButtonStates(bs1Etat);
  FBtnRechercher->SetResourceName(u"SystemeRechercher"_qs);
  recherche->addWidget(FBtnRechercher);
  recherche->addStretch(1);
  // The panel is only hidden when the search is not offered: its button still exists, so the
  // accessors return real widgets in both cases.
  FPanelRecherche->setVisible(avecRecherche);
  disposition->addWidget(FPanelRecherche);

  auto* panelBoutons = new TOvSkinPanel(this);
  auto* boutons = new QHBoxLayout(panelBoutons);
  FBtnValider = new QPushButton(SBoutonValider.Charger(), panelBoutons);
  FBtnAnnuler = new QPushButton(SBoutonAnnuler.Charger(), panelBoutons);
  FBtnValider->setDefault(true);
  boutons->addStretch(1);
  boutons->addWidget(FBtnValider);
  boutons->addWidget(FBtnAnnuler);
  disposition->addWidget(panelBoutons);
  adjustSize();

  connect(FBtnValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(FBtnRechercher, &QToolButton::clicked, this, [this] { Rechercher(); });
  // Connected after the fields got their entry texts, hence the explicit refresh at the end of the
  // constructor. The signal also fires on setText, so texts filled in by the search are covered
  // too.
  for (QLineEdit* e : {FEditNomDHote, FEditPort, FEditDescription})
    connect(e, &QLineEdit::textChanged, this, [this] { MettreAJourBoutonValider(); });
  // The designation is not watched, since leaving it neither shows a message nor affects the
  // chosen server.
  FEditNomDHote->installEventFilter(this);
  FEditPort->installEventFilter(this);
  MettreAJourBoutonValider();
}

QAbstractButton* TFicheSaisieConnexionClient::BtnRechercherServeurUDP() const { return FBtnRechercher; }

void TFicheSaisieConnexionClient::MettreAJourBoutonValider() {
  FBtnValider->setEnabled(
      FSaisie.ValidationPossible(FEditNomDHote->text(), FEditPort->text(), FEditDescription->text()));
}

// The focus returns to the field only after the message has been shown, so an invalid port keeps
// the user there.
void TFicheSaisieConnexionClient::SortiePort() {
  QString message;
  const bool valide = FSaisie.SortiePort(FEditPort->text(), message);
  if (!message.isEmpty()) AfficherMessage(message);
  if (!valide) FEditPort->setFocus();
}

void TFicheSaisieConnexionClient::SortieHote() { FSaisie.SortieHote(FEditNomDHote->text()); }

void TFicheSaisieConnexionClient::Rechercher() {
  TypeAffichageServeurUDP serveur;
  // A search that returns false leaves the fields and the remembered server as they were.
  if (!RechercherServeurParUDP(FParametres, FDefauts, FIdentite, true, FNombreNumeros, FProduits, FGenres,
                               SBoutonSelectionner.Charger(), serveur, QString(), QString(), FFabrique))
    return;
  FEditNomDHote->setText(serveur.Hote);
  FEditPort->setText(PortTCPEnChaine(serveur.PortTCP));
  // The fields receive exactly this server's host and port, so the comparisons made on leaving
  // them find no difference.
  FSaisie.ServeurChoisi(serveur);
  // Closes with the OK result directly, without the OK button and its enabled state: a designation
  // left empty does not hold the dialog open.
  SetModalResult(kResultatOk);
}

bool TFicheSaisieConnexionClient::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::FocusOut) {
    // Qt has already recorded the new focus widget when FocusOut arrives, so moving to Cancel
    // skips the check and an invalid port does not get in the way of cancelling. The zero timer
    // lets the focus change finish before a message appears or the focus is moved back; with this
    // as its context, it is dropped if the form is destroyed first.
    if (objet == FEditPort && QApplication::focusWidget() != FBtnAnnuler)
      QTimer::singleShot(0, this, [this] { SortiePort(); });
    // Can run at once, because it only clears a flag and touches neither focus nor windows.
    if (objet == FEditNomDHote) SortieHote();
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

bool SaisirConnexionClient(IInformationApplication* identite, const TypeParametresRechercheUDP& defauts,
                           TypeParametresRechercheUDP& parametres, bool avecRecherche, int32_t nombreNumeros,
                           uint32_t produits, uint32_t genres, const TypePortsTCP& portsInterdits, QString& hote,
                           uint16_t& port, QString& designation, TypeProduitOrvane& produit,
                           const TFabriqueSocketRechercheUDP& fabrique) {
  TFicheSaisieConnexionClient fiche(FicheParentePourDialogue(), identite, defauts, parametres, avecRecherche,
                                    nombreNumeros, produits, genres, portsInterdits, hote, port, designation, fabrique);
  const bool valide = fiche.ExecuterModal() == kResultatOk;
  // Copied before the result is tested, so a cancelled dialog still hands back the search
  // parameters while the other outputs stay unchanged.
  parametres = fiche.Parametres();
  if (!valide) return false;
  fiche.Saisie().Valider(fiche.EditNomDHote()->text(), fiche.EditPort()->text(), fiche.EditDescription()->text(), hote,
                         port, designation, produit);
  return true;
}

}  // namespace orvane
