/*
 * Builds three modal dialogs for certificates: one imports a file into a given store, one shows
 * the details of a certificate, and one lets the user pick a certificate from a store. The
 * functions at the end create a dialog on the stack, run it and return once it is closed. The
 * picker can open the details dialog on the selected certificate, and both take the issuer and
 * date texts from the same helpers.
 */
#include "foundation/ecrans/dialogues_certificats.h"

#include "foundation/base/format.h"
#include "foundation/values/format_date_time.h"
#include "foundation/values/reglages_regionaux.h"
#include "foundation/crypto/import_certificats.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <openssl/x509.h>

namespace orvane {

namespace {

QString Date(TypeInstantSysteme instant) {
  return FormatDateTime(u"ddddd", InstantSystemeEnDateTime(instant, false), ReglagesRegionauxCourants());
}

QString Emetteur(ICertificat* certificat) {
  TContexteCertificat* contexte = certificat->Contexte(false);
  // Without a context or an X.509 certificate the issuer is shown as empty. The name read below
  // still belongs to the certificate and must not be freed.
  if (!contexte || !contexte->Certificat) return QString();
  return NomX509EnTexte(X509_get_issuer_name(contexte->Certificat), CERT_SIMPLE_NAME_STR);
}

QString Roles(ICertificat* certificat) {
  // Only these two roles are named; a certificate with neither gives an empty text.
  const TypeRolesCertificat roles = certificat->RolesEtendus();
  QStringList textes;
  if (roles.Contient(rcAuthentificationServeur)) textes << SRoleAuthentificationServeur.Charger();
  if (roles.Contient(rcAuthentificationClient)) textes << SRoleAuthentificationClient.Charger();
  return textes.join(u", "_qs);
}

QLabel* Lecture(const QString& texte) {
  auto* l = new QLabel(texte);
  // Lets the user select the value with the mouse and copy it, a thumbprint for instance.
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// The store's name ("MY", "ROOT" ...): its folder's last part.
QString NomMagasin(IMagasinCertificats* magasin) {
  // A null store or handle gives an empty name. If the folder has no slash, lastIndexOf returns −1
  // and the text is taken whole from position 0.
  const QString dossier = magasin && magasin->Handle() ? magasin->Handle()->Dossier() : QString();
  return dossier.mid(dossier.lastIndexOf(u'/') + 1);
}

}  // namespace

TDialogueImportCertificats::TDialogueImportCertificats(QWidget* proprietaire, const QString& titre,
                                                       IMagasinCertificats* magasin, bool ordinateurLocal)
    : QDialog(proprietaire), FMagasin(magasin), FOrdinateurLocal(ordinateurLocal) {
  setWindowTitle(titre);
  auto* formulaire = new QFormLayout;
  FFichier = new QLineEdit;
  auto* parcourir = new QPushButton(SParcourirCertificats.Charger());
  auto* ligneFichier = new QHBoxLayout;
  ligneFichier->addWidget(FFichier);
  ligneFichier->addWidget(parcourir);
  formulaire->addRow(SFichierAImporter.Charger(), ligneFichier);
  FMotDePasse = new QLineEdit;
  FMotDePasse->setEchoMode(QLineEdit::Password);
  formulaire->addRow(SMotDePasseFichierPfx.Charger(), FMotDePasse);
  // The destination is fixed: shown, never offered for change.
  FDestination =
      Lecture(Format(ordinateurLocal ? SMagasinOrdinateurLocal : SMagasinUtilisateurActuel, {NomMagasin(magasin)}));
  formulaire->addRow(SMagasinDestination.Charger(), FDestination);
  FErreur = new QLabel;
  FErreur->setWordWrap(true);
  FBoutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Setting the layout on the dialog makes the dialog the parent of the widgets placed in it,
  // including those in nested layouts, so they are deleted with it.
  auto* disposition = new QVBoxLayout(this);
  disposition->addLayout(formulaire);
  disposition->addWidget(FErreur);
  disposition->addWidget(FBoutons);

  QObject::connect(parcourir, &QPushButton::clicked, this, [this] {
    const QString choisi =
        QFileDialog::getOpenFileName(this, windowTitle(), FFichier->text(), SFiltreFichiersCertificats.Charger());
    // A cancelled file dialog returns an empty string, and the path already typed is then kept.
    if (!choisi.isEmpty()) FFichier->setText(choisi);
  });
  // OK runs the import and does not accept directly, because the dialog may close only after a
  // success.
  QObject::connect(FBoutons, &QDialogButtonBox::accepted, this, [this] { Importer(); });
  QObject::connect(FBoutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// On an Exception the message is shown and the dialog stays open with its fields intact, so the
// path or password can be corrected and tried again. On success the password field is cleared
// before the dialog closes as accepted.
void TDialogueImportCertificats::Importer() {
  try {
    ImporterFichierCertificats(FFichier->text(), FMotDePasse->text(), FMagasin.get(), FOrdinateurLocal);
  } catch (const Exception& e) {
    FErreur->setText(e.Message());
    return;
  }
  FMotDePasse->clear();
  accept();
}

TDialogueDetailsCertificat::TDialogueDetailsCertificat(ICertificat* certificat, QWidget* proprietaire)
    : QDialog(proprietaire) {
  setWindowTitle(SCertificat.Charger());
  FChamps = new QWidget;
  auto* formulaire = new QFormLayout(FChamps);
  // Captures by reference are fine here since the lambda is used only inside this constructor.
  auto ajouter = [&](const TexteRessource& champ, const QString& valeur) {
    QLabel* l = Lecture(valeur);
    // The resource identifier becomes the label's object name, which is the key Valeur searches
    // by.
    l->setObjectName(QString::fromLatin1(champ.identifiant));
    formulaire->addRow(champ.Charger(), l);
  };
  ajouter(SDelivreA, certificat->NomSujet(CERT_SIMPLE_NAME_STR));
  ajouter(SDelivrePar, Emetteur(certificat));
  ajouter(SValidite, Format(SPeriodeValidite, {Date(certificat->DebutValidite()), Date(certificat->FinValidite())}));
  ajouter(SRolesCertificat, Roles(certificat));
  ajouter(SNomConvivial, certificat->NomConvivial());
  ajouter(SEmpreinteSha1, EmpreinteSha1EnHexa(certificat->EmpreinteSha1()));
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FChamps);
  // This line appears only when there is a private key. It lies outside FChamps, so Valeur cannot
  // find it.
  if (certificat->AClePrivee()) disposition->addWidget(new QLabel(SClePriveeAssociee.Charger()));
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Close);
  disposition->addWidget(boutons);
  // The Close button has the reject role in Qt, so it emits rejected and not accepted.
  QObject::connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Finds the value label by the object name given in the constructor. The captions that the form
// layout creates have no such name and cannot be confused with it. A field that has no row gives
// an empty string.
QString TDialogueDetailsCertificat::Valeur(const TexteRessource& champ) const {
  const auto* l = FChamps->findChild<QLabel*>(QString::fromLatin1(champ.identifiant));
  return l ? l->text() : QString();
}

TDialogueChoixCertificat::TDialogueChoixCertificat(IMagasinCertificats* magasin, QWidget* proprietaire)
    : QDialog(proprietaire) {
  setWindowTitle(SSelectionnerCertificat.Charger());
  // The list is read once and kept, so the row numbers stay valid for the dialog's life. A null
  // store leaves it empty.
  if (magasin) FCertificats = magasin->Certificats();
  FListe = new QTreeWidget;
  FListe->setRootIsDecorated(false);
  FListe->setHeaderLabels(
      {SDelivreA.Charger(), SDelivrePar.Charger(), SDateExpiration.Charger(), SNomConvivial.Charger()});
  for (size_t i = 0; i < FCertificats.size(); ++i) {
    ICertificat* c = FCertificats[i].get();
    auto* ligne = new QTreeWidgetItem(
        FListe, {c->NomSujet(CERT_SIMPLE_NAME_STR), Emetteur(c), Date(c->FinValidite()), c->NomConvivial()});
    // The row carries its index into FCertificats, which Selection reads back to find the
    // certificate.
    ligne->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
  }
  FListe->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  FBoutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  FAfficher = FBoutons->addButton(SAfficherCertificat.Charger(), QDialogButtonBox::ActionRole);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(new QLabel(SSelectionnezCertificat.Charger()));
  disposition->addWidget(FListe);
  disposition->addWidget(FBoutons);

  // Follows the selection: without a chosen certificate there is nothing to confirm or display, so
  // both buttons are disabled.
  auto majBoutons = [this] {
    const bool choisi = static_cast<bool>(Selection());
    FBoutons->button(QDialogButtonBox::Ok)->setEnabled(choisi);
    FAfficher->setEnabled(choisi);
  };
  // The selection signal comes only with a change, so the initial state has to be set by hand.
  majBoutons();
  QObject::connect(FListe, &QTreeWidget::itemSelectionChanged, this, majBoutons);
  QObject::connect(FListe, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (Selection()) accept();
  });
  QObject::connect(FAfficher, &QPushButton::clicked, this, [this] {
    // The IPtr holds the certificate while the details dialog runs.
    if (IPtr<ICertificat> c = Selection()) AfficherCertificat(c.get(), this);
  });
  QObject::connect(FBoutons, &QDialogButtonBox::accepted, this, [this] {
    // Selection is tested again here, so the dialog cannot end as accepted without a certificate.
    if (Selection()) accept();
  });
  QObject::connect(FBoutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Gives null when no row is selected or when the stored index is outside the list, so callers must
// test the result.
IPtr<ICertificat> TDialogueChoixCertificat::Selection() const {
  const QList<QTreeWidgetItem*> selection = FListe->selectedItems();
  if (selection.isEmpty()) return nullptr;
  const auto i = selection.front()->data(0, Qt::UserRole).toULongLong();
  return i < FCertificats.size() ? FCertificats[i] : nullptr;
}

void AssistantImportCertificat(QWidget* proprietaire, const QString& titre, IMagasinCertificats* magasin,
                               bool ordinateurLocal) {
  TDialogueImportCertificats dialogue(proprietaire, titre, magasin, ordinateurLocal);
  // The dialog's result is dropped: the caller is not told whether anything was imported.
  dialogue.exec();
}

void AfficherCertificat(ICertificat* certificat, QWidget* proprietaire) {
  // With no certificate, no dialog opens.
  if (!certificat) return;
  TDialogueDetailsCertificat dialogue(certificat, proprietaire);
  dialogue.exec();
}

IPtr<ICertificat> DialogueChoixCertificat(IMagasinCertificats* magasin, QWidget* proprietaire) {
  TDialogueChoixCertificat dialogue(magasin, proprietaire);
  if (dialogue.exec() != QDialog::Accepted) return nullptr;
  // Read while the dialog still exists, since the selection lives in its list widget. The returned
  // IPtr keeps the certificate after the dialog is gone; a cancelled choice gives null.
  return dialogue.Selection();
}

}  // namespace orvane
