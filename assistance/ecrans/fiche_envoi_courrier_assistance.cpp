/*
 * Shows a support mail for editing and decides whether it may be sent. The constructor builds the
 * controls and wires them, InitialiserFiche attaches the mail and adapts the panels to its
 * attachments, and FormShow fills the fields at the first showing. From then on the handlers write
 * each change back to the mail, some also to the access attachment. On closing, done flushes the
 * fields and, for OK, runs the checks of FormCloseQuery, which can keep the form open.
 * EcransCourrierAssistance wraps all this in functions that the mail's logic can call without
 * knowing the windows.
 */
#include "assistance/ecrans/fiche_envoi_courrier_assistance.h"

#include "assistance/ecrans/piece_jointe_capture_ecran.h"

#include "application/messages/message_simple.h"
#include "application/messages/monsieur_fiche.h"
#include "assistance/ecrans/fiche_changement_adresse_contact.h"
#include "assistance/ecrans/fiche_courrier_param_avances.h"
#include "assistance/ecrans/fiche_liste_token_sav.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "http/ecrans/dialogue_test_acces_internet.h"
#include "mail/composition/outils_adresse_mail.h"
#include "mail/ecrans/utilitaire_adresse_email.h"
#include "pages/bases/gestion_fichier_base.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/edit_numerique.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/choix/dialogue_fichiers.h"
#include "ui/forms/choix/telephones_edition.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panneau_flux.h"
#include "ui/forms/orthographe/memo_orthographe.h"
#include "ui/html/visionneuse_html.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr uint32_t kGlypheParametresAvances = 61459;
constexpr uint32_t kGlypheFicheChiffrement = 61736;
// Limits and starting value, in days, of EditNbJours.
constexpr int32_t kNbJoursMin = 1;
constexpr int32_t kNbJoursMax = 10;
constexpr int32_t kNbJoursDefaut = 7;
constexpr int32_t kLongueurMaxNomFichier = 200;
constexpr char16_t kFicheEnvoiBaseAssistance[] = u"MFicheEnvoiBaseAssistance";
// The red of the mandatory marks.
const QColor kRougeObligatoire(Qt::red);

// Like the helpers after it, this gives the new control to its Qt parent, which deletes it, and
// sets the object name by which it can be found.
TOvLabel* Etiquette(QWidget* parent, const QString& nom, const QString& texte) {
  auto* label = new TOvLabel(parent);
  label->setObjectName(nom);
  label->setText(texte);
  return label;
}

TOvEdit* Champ(QWidget* parent, const QString& nom) {
  auto* edit = new TOvEdit(parent);
  edit->setObjectName(nom);
  return edit;
}

TOvCheckBox* Case(QWidget* parent, const QString& nom, const QString& texte) {
  auto* boite = new TOvCheckBox(parent);
  boite->setObjectName(nom);
  boite->SetCaption(texte);
  return boite;
}

TOvLabel* Asterisque(QWidget* parent, const QString& nom) {
  TOvLabel* label = Etiquette(parent, nom, u"*"_qs);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, kRougeObligatoire);
  label->setPalette(palette);
  return label;
}

QWidget* Panneau(QWidget* parent, const QString& nom) {
  auto* panneau = new QWidget(parent);
  panneau->setObjectName(nom);
  return panneau;
}

// An HTML caption: the text, then the remark in italics in brackets.
QString LegendeAvecRemarque(const QString& texte, const QString& remarque) {
  // Both texts are escaped, so a character such as < in a translation shows as itself; only the
  // italics are real markup.
  return texte.toHtmlEscaped() + u" (<i>"_qs + remarque.toHtmlEscaped() + u"</i>)"_qs;
}

// The mail's setters take a whole number, so a change of prefix or of number alone is rebuilt here
// with the half that did not change.
TypeTelephone Telephone(const QString& indicatif, const QString& numero) {
  TypeTelephone t;
  t.SetIndicatif(indicatif);
  t.SetNumero(numero);
  return t;
}

}  // namespace

// No mail is attached yet at this point. The handlers wired below therefore test FCourrier or
// FPieceJointeAcces before using them.
TFicheEnvoiCourrierAssistance::TFicheEnvoiCourrierAssistance(QWidget* proprietaire) : TOvSkinForm(proprietaire) {
  setWindowTitle(SCaptionEnvoiCourrierAssistance.Charger());

  PanelExpediteur = Panneau(this, u"PanelExpediteur"_qs);
  LabelReference = Etiquette(PanelExpediteur, u"LabelReference"_qs, QString());
  QFont gras = LabelReference->font();
  gras.setBold(true);
  LabelReference->setFont(gras);
  LabelNom = Etiquette(PanelExpediteur, u"LabelNom"_qs, SVotreNom.Charger());
  EditNom = Champ(PanelExpediteur, u"EditNom"_qs);
  LabelEmail = Etiquette(PanelExpediteur, u"LabelEmail"_qs, SVotreEmail.Charger());
  EditEmail = Champ(PanelExpediteur, u"EditEmail"_qs);
  LabelEtablissement = Etiquette(PanelExpediteur, u"LabelEtablissement"_qs, SVotreEtablissement.Charger());
  EditEtablissement = Champ(PanelExpediteur, u"EditEtablissement"_qs);
  PanelTelephone = new TOvTelephonesEdit(PanelExpediteur);
  PanelTelephone->setObjectName(u"PanelTelephone"_qs);
  // The kinds are passed as a bit set, with one bit for each kind offered.
  PanelTelephone->SetGenreTelephones(static_cast<TypeGenresTelephones>((1u << TGTBureau) | (1u << TGTMobile)));
  PanelTelephone->SetGestionSMS(false);
  LabelAsterisqueNom = Asterisque(PanelExpediteur, u"LabelAsterisqueNom"_qs);
  LabelAsterisqueEmail = Asterisque(PanelExpediteur, u"LabelAsterisqueEmail"_qs);
  LabelAsterisqueTel = Asterisque(PanelExpediteur, u"LabelAsterisqueTel"_qs);
  auto* grilleExpediteur = new QGridLayout(PanelExpediteur);
  grilleExpediteur->addWidget(LabelReference, 0, 0, 1, 3);
  grilleExpediteur->addWidget(LabelNom, 1, 0);
  grilleExpediteur->addWidget(EditNom, 1, 1);
  grilleExpediteur->addWidget(LabelAsterisqueNom, 1, 2);
  grilleExpediteur->addWidget(LabelEmail, 2, 0);
  grilleExpediteur->addWidget(EditEmail, 2, 1);
  grilleExpediteur->addWidget(LabelAsterisqueEmail, 2, 2);
  grilleExpediteur->addWidget(LabelEtablissement, 3, 0);
  grilleExpediteur->addWidget(EditEtablissement, 3, 1);
  grilleExpediteur->addWidget(PanelTelephone, 4, 0, 1, 2);
  grilleExpediteur->addWidget(LabelAsterisqueTel, 4, 2);

  PanelDestinataire = Panneau(this, u"PanelDestinataire"_qs);
  LabelNomContact = Etiquette(PanelDestinataire, u"LabelNomContact"_qs, SNomTechnicien.Charger());
  EditNomContact = Champ(PanelDestinataire, u"EditNomContact"_qs);
  LabelAdresseDestinataire = Etiquette(PanelDestinataire, u"LabelAdresseDestinataire"_qs, QString());
  LabelAdresseDestinataire->setFont(gras);
  // The label's double click reaches the form through eventFilter, which opens the address dialog.
  LabelAdresseDestinataire->installEventFilter(this);
  EditAdresseDestinataire = Champ(PanelDestinataire, u"EditAdresseDestinataire"_qs);
  // Hidden and put in no layout: LabelAdresseDestinataire is what shows the address, and this
  // field only keeps a copy of it.
  EditAdresseDestinataire->hide();
  auto* grilleDestinataire = new QGridLayout(PanelDestinataire);
  grilleDestinataire->addWidget(LabelNomContact, 0, 0);
  grilleDestinataire->addWidget(EditNomContact, 0, 1);
  grilleDestinataire->addWidget(LabelAdresseDestinataire, 1, 0, 1, 2);

  PanelObjet = Panneau(this, u"PanelObjet"_qs);
  LabelObjet = Etiquette(PanelObjet, u"LabelObjet"_qs, SObjet.Charger());
  EditObjet = Champ(PanelObjet, u"EditObjet"_qs);
  auto* ligneObjet = new QHBoxLayout(PanelObjet);
  ligneObjet->addWidget(LabelObjet);
  ligneObjet->addWidget(EditObjet, 1);

  PanelAccesSAV = Panneau(this, u"PanelAccesSAV"_qs);
  PanelEnvoiBase = Panneau(PanelAccesSAV, u"PanelEnvoiBase"_qs);
  CBAvecBase = Case(PanelEnvoiBase, u"CBAvecBase"_qs, SJoindreLeFichier.Charger());
  EditNomFichier = Champ(PanelEnvoiBase, u"EditNomFichier"_qs);
  EditNomFichier->SetMaxLength(kLongueurMaxNomFichier);
  BtnParcourir = new TOvButton(PanelEnvoiBase);
  BtnParcourir->setObjectName(u"BtnParcourir"_qs);
  BtnParcourir->setText(SParcourir.Charger());
  LabelEnvoiBase = new TOvHTMLViewer(PanelEnvoiBase);
  LabelEnvoiBase->setObjectName(u"LabelEnvoiBase"_qs);
  LabelEnvoiBase->SetTexteHTML(LegendeAvecRemarque(SJEnvoieUneCopie.Charger(), SIllisibleAuDelaDuDelai.Charger()));
  LabelEnvoiBase->setMaximumHeight(40);
  PanelAutorisation = Panneau(PanelEnvoiBase, u"PanelAutorisation"_qs);
  LabelAutoriserAccesSAV = Etiquette(PanelAutorisation, u"LabelAutoriserAccesSAV"_qs, SAutoriserAccesSAV.Charger());
  EditNbJours = new TOvNumericEdit(PanelAutorisation);
  EditNbJours->setObjectName(u"EditNbJours"_qs);
  EditNbJours->SetValueType(vtInteger);
  EditNbJours->SetMinValue(kNbJoursMin);
  EditNbJours->SetMaxValue(kNbJoursMax);
  EditNbJours->Increment = 1;
  // This start value reaches no attachment: OnChange is assigned further down and
  // FPieceJointeAcces is still empty. The caller gets it through GetNbJours after OK.
  EditNbJours->SetValueSansEvenement(kNbJoursDefaut);
  LabelNbJours = Etiquette(PanelAutorisation, u"LabelNbJours"_qs, SJours.Charger());
  LabelRGPD = Etiquette(PanelAutorisation, u"LabelRGPD"_qs, SRGPD.Charger());
  LabelRGPD->setStyleSheet(
      u"QLabel { color: white; background-color: #88634C; font-weight: bold; font-size: 12pt; }"_qs);
  MFicheChiffrement = new TOvFlatBoutonImage(PanelAutorisation);
  MFicheChiffrement->setObjectName(u"MFicheChiffrement"_qs);
  MFicheChiffrement->SetGlyph(kGlypheFicheChiffrement, QColor());
  auto* ligneAutorisation = new QHBoxLayout(PanelAutorisation);
  ligneAutorisation->setContentsMargins(0, 0, 0, 0);
  ligneAutorisation->addWidget(LabelAutoriserAccesSAV);
  ligneAutorisation->addWidget(EditNbJours);
  ligneAutorisation->addWidget(LabelNbJours);
  ligneAutorisation->addWidget(LabelRGPD);
  ligneAutorisation->addWidget(MFicheChiffrement);
  ligneAutorisation->addStretch(1);
  auto* grilleBase = new QGridLayout(PanelEnvoiBase);
  grilleBase->addWidget(CBAvecBase, 0, 0);
  grilleBase->addWidget(EditNomFichier, 0, 1);
  grilleBase->addWidget(BtnParcourir, 0, 2);
  grilleBase->addWidget(LabelEnvoiBase, 1, 0, 1, 3);
  grilleBase->addWidget(PanelAutorisation, 2, 0, 1, 3);

  PanelAccesReseau = Panneau(PanelAccesSAV, u"PanelAccesReseau"_qs);
  CBAutoriserAccesEnTantQueMoiMeme =
      Case(PanelAccesReseau, u"CBAutoriserAccesEnTantQueMoiMeme"_qs, SEnTantQueMoiMeme.Charger());
  LabelEnvoiFichierCBC = new TOvHTMLViewer(PanelAccesReseau);
  LabelEnvoiFichierCBC->setObjectName(u"LabelEnvoiFichierCBC"_qs);
  LabelEnvoiFichierCBC->SetTexteHTML(
      LegendeAvecRemarque(SJeDonneUnAccesTemporaire.Charger(), SAccesInactifAuDelaDuDelai.Charger()));
  LabelEnvoiFichierCBC->setMaximumHeight(40);
  CBAutoriserAccesAutresPersonnes =
      Case(PanelAccesReseau, u"CBAutoriserAccesAutresPersonnes"_qs, SEnTantQuUnAutreUtilisateur.Charger());
  PopUpChoixGenreUtilisateur = new QMenu(this);
  PopUpChoixGenreUtilisateur->setObjectName(u"PopUpChoixGenreUtilisateur"_qs);
  BtnChoixUtilisateur = new QToolButton(PanelAccesReseau);
  BtnChoixUtilisateur->setObjectName(u"BtnChoixUtilisateur"_qs);
  BtnChoixUtilisateur->setPopupMode(QToolButton::MenuButtonPopup);
  BtnChoixUtilisateur->setMenu(PopUpChoixGenreUtilisateur);
  // Stays disabled until CBAutoriserAccesAutresPersonnes is ticked. Its menu is empty here and is
  // handed to the user selector in InitialiserFiche.
  BtnChoixUtilisateur->setEnabled(false);
  ScrlBoxUtilisateurs = new QScrollArea(PanelAccesReseau);
  ScrlBoxUtilisateurs->setObjectName(u"ScrlBoxUtilisateurs"_qs);
  ScrlBoxUtilisateurs->setWidgetResizable(true);
  // Created without a parent because setWidget below gives it to the scroll area, which then owns
  // it.
  FlwPanelListeAccesAutresPersonnes = new TOvFlowPanel;
  FlwPanelListeAccesAutresPersonnes->setObjectName(u"FlwPanelListeAccesAutresPersonnes"_qs);
  ScrlBoxUtilisateurs->setWidget(FlwPanelListeAccesAutresPersonnes);
  ScrlBoxUtilisateurs->setMaximumHeight(60);
  CBAttestationAutorisationsTiers = Case(PanelAccesReseau, u"CBAttestationAutorisationsTiers"_qs, SJAtteste.Charger());
  CBAttestationAutorisationsTiers->setEnabled(false);
  LabelAsterisqueAttestation = Asterisque(PanelAccesReseau, u"LabelAsterisqueAttestation"_qs);
  // The mark is emptied while the attestation is not required; ticking the access for other people
  // puts the star back.
  LabelAsterisqueAttestation->setText(QString());
  BtnListeToken =
      Etiquette(PanelAccesReseau, u"BtnListeToken"_qs,
                u"<a href=\"token\">"_qs + SRevoquerAccesTemporaires.Charger().toHtmlEscaped() + u"</a>"_qs);
  BtnListeToken->setTextFormat(Qt::RichText);
  // The link's target is not looked at: activating the label in any way opens the token list.
  connect(BtnListeToken, &QLabel::linkActivated, this, [this] { BtnListeTokenClick(); });
  auto* grilleAcces = new QGridLayout(PanelAccesReseau);
  grilleAcces->addWidget(LabelEnvoiFichierCBC, 0, 0, 1, 3);
  grilleAcces->addWidget(CBAutoriserAccesEnTantQueMoiMeme, 1, 0, 1, 3);
  grilleAcces->addWidget(CBAutoriserAccesAutresPersonnes, 2, 0);
  grilleAcces->addWidget(BtnChoixUtilisateur, 2, 1);
  grilleAcces->addWidget(ScrlBoxUtilisateurs, 3, 0, 1, 3);
  grilleAcces->addWidget(CBAttestationAutorisationsTiers, 4, 0, 1, 2);
  grilleAcces->addWidget(LabelAsterisqueAttestation, 4, 2);
  grilleAcces->addWidget(BtnListeToken, 5, 0, 1, 3);
  auto* colonneAcces = new QVBoxLayout(PanelAccesSAV);
  colonneAcces->setContentsMargins(0, 0, 0, 0);
  colonneAcces->addWidget(PanelEnvoiBase);
  colonneAcces->addWidget(PanelAccesReseau);

  PanelPiecesJointes = Panneau(this, u"PanelPiecesJointes"_qs);
  LabelEnvoyerEnPieceJointe =
      Etiquette(PanelPiecesJointes, u"LabelEnvoyerEnPieceJointe"_qs, SEnvoyerEnPieceJointe.Charger());
  // There are two boxes, so at most two file attachments can be offered. InitialiserFiche gives
  // them their captions and hides the ones left over.
  CBPieceJointe0 = Case(PanelPiecesJointes, u"CBPieceJointe0"_qs, QString());
  CBPieceJointe1 = Case(PanelPiecesJointes, u"CBPieceJointe1"_qs, QString());
  auto* lignePieces = new QHBoxLayout(PanelPiecesJointes);
  lignePieces->addWidget(LabelEnvoyerEnPieceJointe);
  lignePieces->addWidget(CBPieceJointe0);
  lignePieces->addWidget(CBPieceJointe1);
  lignePieces->addStretch(1);

  PanelDescription = Panneau(this, u"PanelDescription"_qs);
  LabelDescription = Etiquette(PanelDescription, u"LabelDescription"_qs, SDescriptionDuProbleme.Charger());
  LabelAsterisqueDescription = Asterisque(PanelDescription, u"LabelAsterisqueDescription"_qs);
  MemoDescription = new TOvSpellRichEdit(PanelDescription);
  MemoDescription->setObjectName(u"MemoDescription"_qs);
  MemoDescription->setMinimumHeight(120);
  // The filter catches the memo's loss of focus, which takes the place of an exit handler for this
  // control.
  MemoDescription->installEventFilter(this);
  auto* grilleDescription = new QGridLayout(PanelDescription);
  grilleDescription->addWidget(LabelDescription, 0, 0);
  grilleDescription->addWidget(LabelAsterisqueDescription, 0, 1);
  grilleDescription->addWidget(MemoDescription, 1, 0, 1, 3);
  grilleDescription->setColumnStretch(2, 1);

  PanelBas = Panneau(this, u"PanelBas"_qs);
  LabelObligatoire = Etiquette(PanelBas, u"LabelObligatoire"_qs, SChampsObligatoires.Charger());
  QPalette rouge = LabelObligatoire->palette();
  rouge.setColor(QPalette::WindowText, kRougeObligatoire);
  LabelObligatoire->setPalette(rouge);
  BtnParametresAvances = new TOvFlatBoutonImage(PanelBas);
  BtnParametresAvances->setObjectName(u"BtnParametresAvances"_qs);
  BtnAnnuler = new TOvButton(PanelBas);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_qs);
  BtnAnnuler->setText(SBoutonAnnulerEnvoi.Charger());
  BtnValider = new TOvButton(PanelBas);
  BtnValider->setObjectName(u"BtnValider"_qs);
  BtnValider->setText(SBoutonEnvoyer.Charger());
  auto* ligneBas = new QHBoxLayout(PanelBas);
  ligneBas->addWidget(LabelObligatoire, 1);
  ligneBas->addWidget(BtnParametresAvances);
  ligneBas->addWidget(BtnAnnuler);
  ligneBas->addWidget(BtnValider);

  auto* colonne = new QVBoxLayout(this);
  for (QWidget* panneau : {PanelExpediteur, PanelDestinataire, PanelObjet, PanelAccesSAV, PanelPiecesJointes})
    colonne->addWidget(panneau);
  // The description alone has a stretch, so it takes the extra height when the window grows.
  colonne->addWidget(PanelDescription, 1);
  colonne->addWidget(PanelBas);

  // Each field writes to the support mail when it is left.
  EditNom->OnExit = [this](QObject*) {
    if (!FCourrier) return;
    FCourrier->SetNomExpediteur(EditNom->text());
    // The access attachment keeps the requester's name for itself, so it must be told of each
    // change. The name is read back from the mail so that both hold the same value.
    if (FPieceJointeAcces) FPieceJointeAcces->SetNomDemandeur(FCourrier->NomExpediteur());
  };
  EditEtablissement->OnExit = [this](QObject*) {
    if (FCourrier) FCourrier->SetNomEtablissement(EditEtablissement->text());
  };
  EditNomContact->OnExit = [this](QObject*) {
    if (FCourrier) FCourrier->SetNomContact(EditNomContact->text());
  };
  EditObjet->OnExit = [this](QObject*) {
    if (FCourrier) FCourrier->SetObjetDemande(EditObjet->text());
  };
  EditEmail->OnExit = [this](QObject*) {
    if (!FCourrier) return;
    // The text is taken before the field is handed to EditerDesAdresses, so the mail receives what
    // was typed whatever that call does to the field.
    const QString adresse = EditEmail->text();
    TUtilitaireAdresseEmail::EditerDesAdresses(adresse, EditEmail);
    FCourrier->SetAdresseExpediteur(adresse);
  };
  EditAdresseDestinataire->OnExit = [this](QObject*) {
    if (!FCourrier) return;
    const QString adresse = EditAdresseDestinataire->text();
    TUtilitaireAdresseEmail::EditerDesAdresses(adresse, EditAdresseDestinataire);
    FCourrier->SetEmailContact(adresse);
  };
  EditNomFichier->OnExit = [this](QObject*) { EditNomFichierExit(); };
  PanelTelephone->NumeroDuGenreChanged = [this](TypeGenreTelephone genre, const QString& valeur) {
    if (!FCourrier) return;
    // Only the number changes and the prefix is read back from the mail; the handler below does
    // the reverse. Other kinds of telephone are ignored.
    if (genre == TGTBureau) FCourrier->SetTelephone(Telephone(FCourrier->Telephone().GetIndicatif(), valeur));
    if (genre == TGTMobile) FCourrier->SetPortable(Telephone(FCourrier->Portable().GetIndicatif(), valeur));
  };
  PanelTelephone->IndicatifDuGenreChanged = [this](TypeGenreTelephone genre, const QString& valeur) {
    if (!FCourrier) return;
    const QString indicatif = valeur.trimmed();
    if (genre == TGTBureau) FCourrier->SetTelephoneInd(Telephone(indicatif, FCourrier->Telephone().GetNumero()));
    if (genre == TGTMobile) FCourrier->SetPortableInd(Telephone(indicatif, FCourrier->Portable().GetNumero()));
  };
  EditNbJours->OnChange = [this](QObject*) {
    if (FPieceJointeAcces) FPieceJointeAcces->SetNbJours(GetNbJours());
  };
  CBAvecBase->SurClic = [this] {
    if (!FCourrier) return;
    // The mail's flag must be set first, because ActualiserAccesBase reads it to decide which
    // controls are open.
    FCourrier->SetAvecBase(CBAvecBase->Checked());
    ActualiserAccesBase();
  };
  for (TOvCheckBox* boite : CasesPiecesJointes())
    boite->SurClic = [this, boite] {
      if (!FCourrier) return;
      // The tag is the position in the mail's whole attachment list, not the number of the box. It
      // is read at the click, since InitialiserFiche sets it after this wiring.
      const qsizetype position = boite->property("tag").toLongLong();
      if (position >= 0 && position < FCourrier->PiecesJointes().size())
        FCourrier->PiecesJointes()[position]->SetSelectionnee(boite->Checked());
    };
  CBAutoriserAccesEnTantQueMoiMeme->SurClic = [this] {
    if (!FPieceJointeAcces) return;
    if (CBAutoriserAccesEnTantQueMoiMeme->Checked())
      FPieceJointeAcces->AutoriserEnTantQueMoiMeme();
    else
      FPieceJointeAcces->InterdireEnTantQueMoiMeme();
  };
  CBAutoriserAccesAutresPersonnes->SurClic = [this] {
    const bool autres = CBAutoriserAccesAutresPersonnes->Checked();
    // The controls follow the box even when there is no access attachment; only the calls after
    // the test need one.
    BtnChoixUtilisateur->setEnabled(autres);
    CBAttestationAutorisationsTiers->setEnabled(autres);
    LabelAsterisqueAttestation->setText(autres ? u"*"_qs : QString());
    if (!FPieceJointeAcces) return;
    if (autres)
      FPieceJointeAcces->AutoriserAutresPersonnes();
    else
      FPieceJointeAcces->InterdireAutresPersonnes();
  };
  connect(BtnParcourir, &QPushButton::clicked, this, [this] { BtnParcourirClick(); });
  connect(BtnParametresAvances, &QToolButton::clicked, this, [this] { BtnParametresAvancesClick(); });
  connect(MFicheChiffrement, &QToolButton::clicked, this, [] {
    IPtr<IMonsieurFiche> fiches;
    // The help sheet comes from a registered extension; when none is found the click does nothing.
    if (TSingletonDictionnaireExtensions::TryGetExtension(fiches))
      fiches->AfficherFiche(QString::fromUtf16(kFicheEnvoiBaseAssistance));
  });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  connect(BtnValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
}

// Shows or hides one of the two panels inside PanelAccesSAV and keeps the container visible as
// long as at least one of them is. The test uses isHidden because isVisible is false for every
// child while the form itself is not on screen, which is the case when InitialiserFiche calls
// this.
void TFicheEnvoiCourrierAssistance::MontrerPanneau(QWidget* panneau, bool visible) {
  panneau->setVisible(visible);
  PanelAccesSAV->setVisible(!PanelEnvoiBase->isHidden() || !PanelAccesReseau->isHidden());
}

// Attaches the mail and shapes the form around it. It must run before the form is shown, since
// FormShow reads the mail, the database option and the access attachment that are set here.
void TFicheEnvoiCourrierAssistance::InitialiserFiche(TCourrierAssistanceUtile* courrier,
                                                     TypeOptionBaseJointe optionBaseJointe,
                                                     IGestionnaireListeTokenSAV* gestionnaireListeToken) {
  FCourrier = courrier;
  FGestionnaireListeToken = gestionnaireListeToken;
  // The link is offered only when there is a manager and its list is available.
  BtnListeToken->setVisible(gestionnaireListeToken && gestionnaireListeToken->ListeDisponible());
  BtnParametresAvances->setVisible(courrier->StrategieMethodeEnvoi() == SME_PermettreChoix);

  FOptionBaseJointe = optionBaseJointe;
  MontrerPanneau(PanelEnvoiBase, optionBaseJointe != objSansBaseJointe);
  PanelPiecesJointes->setVisible(!courrier->PiecesJointes().isEmpty());
  // Hidden to begin with; the loop below shows it again if the mail carries an access attachment.
  MontrerPanneau(PanelAccesReseau, false);
  if (optionBaseJointe != objBaseJointeAChoisir) {
    // For the other options the name is only displayed. Without its exit handler the field cannot
    // write its text over the mail's database name.
    EditNomFichier->OnExit = nullptr;
    EditNomFichier->setEnabled(false);
    BtnParcourir->setEnabled(false);
    BtnParcourir->hide();
  }

  const QList<TOvCheckBox*> cases = CasesPiecesJointes();
  // Counts the boxes used, apart from the position in the list. For a list made of an access
  // attachment followed by two files, the first box gets tag 1 and the second tag 2.
  qsizetype suivante = 0;
  const TypePiecesJointesCourrierAssistance& pieces = courrier->PiecesJointes();
  for (qsizetype position = 0; position < pieces.size(); ++position) {
    const IPtr<IPieceJointeCourrierAssistance>& piece = pieces[position];
    // Empty entries are skipped but still count in the position, which keeps the tags valid as
    // indexes into the mail's list.
    if (!piece) continue;
    if (piece->EstPieceJointeFichier()) {
      // A file attachment beyond the last box is not shown and keeps the selection it already has.
      if (suivante >= cases.size()) continue;
      TOvCheckBox* boite = cases[suivante++];
      boite->setProperty("tag", static_cast<qlonglong>(position));
      boite->SetCaption(piece->GetLibelle());
      boite->setEnabled(piece->EstDisponible());
      // The state comes from the mail, so it is set without running the click handler that would
      // write it back.
      boite->CocherSansOnClick(piece->EstSelectionnee());
    } else if (IPtr<IPieceJointeInfosAccesBaseClient> acces = Interroger<IPieceJointeInfosAccesBaseClient>(piece)) {
      // If several attachments give access, the last one is kept, and the handlers and checks work
      // on that one alone.
      FPieceJointeAcces = acces;
      MontrerPanneau(PanelAccesReseau, true);
      // The same attachment may also offer a choice of users. The assignment inside the test is
      // intended: it keeps the selector, and the menu, list and box are handed over only when
      // there is one.
      if ((FSelecteurUtilisateur = Interroger<ISelecteurUtilisateur>(piece)))
        FSelecteurUtilisateur->Installer(PopUpChoixGenreUtilisateur, FlwPanelListeAccesAutresPersonnes,
                                         CBAutoriserAccesEnTantQueMoiMeme);
    }
  }
  // Access under the user's own name is the starting choice whenever an access attachment was
  // found.
  if (FPieceJointeAcces) CBAutoriserAccesEnTantQueMoiMeme->SetChecked(true);
  // FormCloseQuery skips hidden boxes, so a box left without an attachment must be hidden here.
  for (qsizetype i = suivante; i < cases.size(); ++i) cases[i]->hide();
  adjustSize();
}

int32_t TFicheEnvoiCourrierAssistance::GetNbJours() const { return static_cast<int32_t>(EditNbJours->GetValue()); }

void TFicheEnvoiCourrierAssistance::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  // The fields are filled at the first showing only. Qt sends further show events, for example
  // when a minimised window is restored, and filling again would wipe out what was typed.
  if (!std::exchange(FAffichee, true)) FormShow();
}

// Copies the mail into the controls. The database box and its name come last because they depend
// on the option and on the access attachment set by InitialiserFiche.
void TFicheEnvoiCourrierAssistance::FormShow() {
  BtnParametresAvances->SetGlyph(kGlypheParametresAvances, QColor());
  if (!FCourrier) return;
  TCourrierAssistanceUtile& c = *FCourrier;
  EditNom->setText(c.NomExpediteur());
  EditEtablissement->setText(c.NomEtablissement());
  PanelTelephone->DefinirIndicatif(TGTBureau, c.Telephone().GetIndicatif());
  PanelTelephone->DefinirNumero(TGTBureau, c.Telephone().GetNumero());
  PanelTelephone->DefinirIndicatif(TGTMobile, c.Portable().GetIndicatif());
  PanelTelephone->DefinirNumero(TGTMobile, c.Portable().GetNumero());
  PanelTelephone->MiseEnPage();
  TUtilitaireAdresseEmail::EditerDesAdresses(c.EmailContact(), EditAdresseDestinataire);
  TUtilitaireAdresseEmail::EditerDesAdresses(c.AdresseExpediteur(), EditEmail);
  LabelReference->setText(Format(SDeReferenceClient.Charger(), {c.NumeroClient()}));
  EditNomContact->setText(c.NomContact());
  LabelAdresseDestinataire->setText(Format(SAAdresse.Charger(), {c.EmailContact()}));
  EditObjet->setText(c.ObjetDemande());
  // The description is a list of lines. It is joined with a line feed here and split on the same
  // character when it is written back, so empty lines survive the round trip.
  MemoDescription->SetTexte(c.Description().join(u'\n'));

  const bool enMemoire = c.EnvoiBaseMemoire();
  // The box starts unticked when an access attachment is present or when the mail names no
  // database, even if the mail's flag is set.
  CBAvecBase->CocherSansOnClick(c.AvecBase() && !FPieceJointeAcces && !c.NomBase().isEmpty());
  // When the user may choose the database, the box stays available although no valid file is named
  // yet. Otherwise the file must exist or the database must be in memory.
  CBAvecBase->setEnabled(FOptionBaseJointe == objBaseJointeAChoisir ||
                         TCourrierAssistance::VerificationExistenceBase(c.NomBase()) || enMemoire);
  // A database in memory shows its bare file name, one to be chosen shows its full path, and the
  // other options show nothing.
  if (FOptionBaseJointe == objBaseJointeEnMemoire)
    EditNomFichier->setText(QFileInfo(c.NomBase()).fileName());
  else if (FOptionBaseJointe == objBaseJointeAChoisir)
    EditNomFichier->setText(c.NomBase());
  else
    EditNomFichier->clear();
  // Called last, as it reads the tick and the enabled state that were just set.
  ActualiserAccesBase();
}

// Opens the file name and the browse button only while a database is really to be joined: flag set
// in the mail, box enabled and ticked, and the choice left to the user. For a database in memory
// the name stays locked but browsing remains possible.
void TFicheEnvoiCourrierAssistance::ActualiserAccesBase() {
  const bool coche = FCourrier && FCourrier->AvecBase() && CBAvecBase->isEnabled() && CBAvecBase->Checked();
  EditNomFichier->setEnabled(coche && FOptionBaseJointe == objBaseJointeAChoisir && !FCourrier->EnvoiBaseMemoire());
  BtnParcourir->setEnabled(coche && FOptionBaseJointe == objBaseJointeAChoisir);
}

void TFicheEnvoiCourrierAssistance::AppliquerChamps() {
  if (!FCourrier) return;
  // The form can close while a field still has the focus, so the exit handlers are run again by
  // hand. EditNomFichier is not in this list; its handler can open a message and take the focus
  // back.
  for (TOvEdit* champ : {EditNom, EditEtablissement, EditNomContact, EditObjet, EditEmail})
    if (champ->OnExit) champ->OnExit(champ);
  // The memo has no exit handler, so its text is written here, both to the mail and to the access
  // attachment, as in eventFilter.
  FCourrier->Description() = MemoDescription->Text().split(u'\n');
  if (FPieceJointeAcces) FPieceJointeAcces->SetDescription(MemoDescription->Text());
}

void TFicheEnvoiCourrierAssistance::done(int resultat) {
  // Runs for every result, so the edits reach the mail even on a cancel. It must come before
  // FormCloseQuery, which checks the mail and not the fields.
  AppliquerChamps();
  // Only OK is checked. Returning without calling the base class keeps the form open on the field
  // that was refused.
  if (resultat == kResultatOk && !FormCloseQuery()) return;
  TOvSkinForm::done(resultat);
}

bool TFicheEnvoiCourrierAssistance::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == LabelAdresseDestinataire && evenement->type() == QEvent::MouseButtonDblClick) {
    LabelAdresseDestinataireDblClick(static_cast<QMouseEvent*>(evenement)->modifiers());
    // Returning true ends the handling of the double click. The memo's loss of focus below is only
    // observed and still goes on to the memo.
    return true;
  }
  if (objet == MemoDescription && evenement->type() == QEvent::FocusOut && FCourrier) {
    FCourrier->Description() = MemoDescription->Text().split(u'\n');
    if (FPieceJointeAcces) FPieceJointeAcces->SetDescription(MemoDescription->Text());
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

void TFicheEnvoiCourrierAssistance::Refuser(const QString& message, const QString& titre, QWidget* champ) {
  // The message comes first and the focus after it, so that the cursor is in the refused field
  // once the message is closed.
  AfficherMessageAvecTitre(message, titre);
  if (champ) champ->setFocus();
}

// Returns true when the form may close. It first writes the choices of the boxes into the mail,
// then stops at the first failed check: database, sender's address, the mail's own fields,
// attestation, and last the connection.
bool TFicheEnvoiCourrierAssistance::FormCloseQuery() {
  if (!FCourrier) return true;
  TCourrierAssistanceUtile& c = *FCourrier;
  // The flag is worked out again from the controls: a hidden panel or a disabled box counts as not
  // joining the database, whatever the tick says.
  c.SetAvecBase(!PanelEnvoiBase->isHidden() && CBAvecBase->isEnabled() && CBAvecBase->Checked());
  for (TOvCheckBox* boite : CasesPiecesJointes()) {
    // A hidden box has no tag, and a missing property reads as 0, so without this test it would
    // change the selection of the mail's first attachment.
    if (boite->isHidden()) continue;
    const qsizetype position = boite->property("tag").toLongLong();
    if (position >= 0 && position < c.PiecesJointes().size())
      c.PiecesJointes()[position]->SetSelectionnee(boite->isEnabled() && boite->Checked());
  }

  // A missing file blocks the sending only when the user was the one to choose it. An empty name
  // and a wrong path get different messages, and both put the focus on the file name.
  if (c.AvecBase() && !c.EnvoiBaseMemoire() && !TCourrierAssistance::VerificationExistenceBase(c.NomBase()) &&
      FOptionBaseJointe == objBaseJointeAChoisir && !PanelEnvoiBase->isHidden()) {
    Refuser(c.NomBase().trimmed().isEmpty() ? SRenseignerNomBase.Charger() : SBaseInexistanteOuChemin.Charger(),
            SEnvoiImpossible.Charger(), EditNomFichier);
    return false;
  }
  if (!TOutilsAdresseMail::SontCorrectementFormees(c.AdresseExpediteur())) {
    Refuser(SFormatAdresseIncorrect.Charger(), SEnvoiImpossible.Charger(), EditEmail);
    return false;
  }
  TypeErreurConformiteInfos erreur = c.VerificationConformiteInfos();
  // The attestation is looked at only when the mail finds nothing wrong, so a missing field is
  // reported before it.
  if (erreur == TECIAucun && FPieceJointeAcces && FPieceJointeAcces->NecessiteAttestation() &&
      !CBAttestationAutorisationsTiers->Checked())
    erreur = TECIAutorisationsPersonnes;
  if (erreur == TECIAucun) {
    // The connection is tried once every field is in order.
    try {
      // The result of the connection test decides whether the form closes. An EAbort counts as a
      // refusal and shows no message here; other exceptions pass through to the caller.
      return c.VerifierConnectionInternet();
    } catch (const EAbort&) {
      return false;
    }
  }
  // Stays null for an error without a case below: the message is then shown and the focus is left
  // where it is.
  QWidget* champ = nullptr;
  switch (erreur) {
    case TECIDescription: champ = MemoDescription; break;
    case TECINomExpediteur: champ = EditNom; break;
    case TECITelephone: champ = PanelTelephone; break;
    case TECIEmail: champ = EditEmail; break;
    case TECIAutorisationsPersonnes: champ = CBAttestationAutorisationsTiers; break;
    default: break;
  }
  Refuser(SChampObligatoireVide.Charger(), SEnvoiImpossible.Charger(), champ);
  return false;
}

void TFicheEnvoiCourrierAssistance::LabelAdresseDestinataireDblClick(Qt::KeyboardModifiers modificateurs) {
  // Both Shift and Control must be held during the double click; with only one of them nothing
  // happens.
  if (!FCourrier || !(modificateurs & Qt::ShiftModifier) || !(modificateurs & Qt::ControlModifier)) return;
  TFicheChangementAdresseContact fiche(this);
  fiche.SetAdresse(FCourrier->EmailContact());
  if (fiche.ExecuterModal() != kResultatOk) return;
  FCourrier->SetEmailContact(fiche.Adresse());
  // The address is read back from the mail, so that the hidden field and the label show the value
  // it really holds.
  EditAdresseDestinataire->setText(FCourrier->EmailContact());
  LabelAdresseDestinataire->setText(Format(SAAdresse.Charger(), {FCourrier->EmailContact()}));
}

void TFicheEnvoiCourrierAssistance::BtnParametresAvancesClick() {
  if (!FCourrier) return;
  TFicheCourrierParamAvances fiche(this);
  fiche.InitialiserMethode(FCourrier->GetMethodeEnvoi());
  // The method is written to the mail only on OK; a cancel leaves the former one.
  if (fiche.ExecuterModal() == kResultatOk) FCourrier->SetMethodeEnvoi(fiche.Methode());
}

void TFicheEnvoiCourrierAssistance::BtnParcourirClick() {
  if (!FCourrier) return;
  QString nom = EditNomFichier->text().trimmed();
  QString dossier;
  // A start folder is worked out only when the field is empty, from the path that
  // CheminParDefautDerniereBase puts in parDefaut. Otherwise the name in the field is what the
  // dialog starts from.
  if (nom.isEmpty()) {
    QString parDefaut;
    CheminParDefautDerniereBase(parDefaut, FCourrier->ExtensionBase(), FCourrier->EmplacementBaseParDefaut(), false);
    dossier = QFileInfo(parDefaut).path();
  }
  // The name goes in as the starting value and comes out as the choice. If the user gives up, the
  // function returns before the mail is touched.
  if (!TOvDialogueFichiers::ChoisirFichier(nom, FCourrier->FiltreRecherche(), FCourrier->ExtensionBase(), dossier,
                                           QString(), QString(), 0, this))
    return;
  FCourrier->SetNomBase(nom);
  // The version belongs to the file, so it is refreshed after the new name is set, not before.
  FCourrier->ActualiserVersionBase();
  EditNomFichier->setText(nom);
  if (TCourrierAssistance::VerificationExistenceBase(nom)) CBAvecBase->setEnabled(true);
}

// Checks the typed file name when the field is left. An empty name or an existing file goes to the
// mail; any other name is refused, and the mail keeps the database it had.
void TFicheEnvoiCourrierAssistance::EditNomFichierExit() {
  if (!FCourrier || FOptionBaseJointe != objBaseJointeAChoisir) return;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return;
  const QString nom = EditNomFichier->text().trimmed();
  if (nom.isEmpty() || TCourrierAssistance::VerificationExistenceBase(nom)) {
    FCourrier->SetNomBase(nom);
    if (!nom.isEmpty()) FCourrier->ActualiserVersionBase();
    return;
  }
  // The focus has already moved on, so this is the control the user went to. Going to browse or to
  // cancel must not be held up by a message about the name.
  QWidget* suivant = QApplication::focusWidget();
  if (suivant == BtnParcourir || suivant == BtnAnnuler) return;
  AfficherMessageAvecTitre(SVerifierNomEtChemin.Charger(), SBaseDeDonneesInexistante.Charger());
  EditNomFichier->setFocus();
}

void TFicheEnvoiCourrierAssistance::BtnListeTokenClick() {
  if (FGestionnaireListeToken) AfficherListeTokenSAV(FGestionnaireListeToken.get());
}

TypeEcransCourrierAssistance EcransCourrierAssistance() {
  TypeEcransCourrierAssistance ecrans;
  ecrans.Saisir = [](TCourrierAssistanceUtile& courrier, TypeOptionBaseJointe optionBaseJointe,
                     IGestionnaireListeTokenSAV* gestionnaireListeToken, int32_t& nbJours) {
    // The form lives only for this call, and the mail is edited in place through the reference.
    TFicheEnvoiCourrierAssistance fiche(nullptr);
    fiche.InitialiserFiche(&courrier, optionBaseJointe, gestionnaireListeToken);
    // On any result other than OK the function returns false and leaves nbJours as the caller had
    // it.
    if (fiche.ExecuterModal() != kResultatOk) return false;
    nbJours = fiche.GetNbJours();
    return true;
  };
  ecrans.VerifierAccesInternet = [](ISessionsClientsHttp* sessionsHttp, IAttente* attente) {
    // The test is made for HTTPS with the caller's own session and waiting objects, which are
    // passed on untouched.
    return VerifierAccesInternet(sessionsHttp, attente, kProtocoleHttps, false);
  };
  // Each call makes a new screen capture attachment and returns it through the general attachment
  // interface.
  ecrans.CapturerEcran = []() -> IPtr<IPieceJointeCourrierAssistance> { return Creer<TPieceJointeCaptureEcran>(); };
  return ecrans;
}

}  // namespace orvane
