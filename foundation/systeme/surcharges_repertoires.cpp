/*
 * Collects folder overrides, stores them under one machine key and derives a program's internal
 * folder from them. EnregistrerSurchargesRepertoires writes the list and LireSurchargesRepertoires
 * reads the key back; the registry is the only link between the two, so an override has no effect
 * on DossierInterneApplication until it has been stored. That function falls back on the
 * platform's data folder when no override is found.
 */
#include "foundation/systeme/surcharges_repertoires.h"

#include "foundation/systeme/chemins.h"
#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/modules_code.h"
#include "platform/dossiers/registre_sqlite.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

constexpr size_t kTailleValeurMaximale = 1 << 20;

// Finds the module through the address of a function compiled into it, so the result is the file
// holding this code, which need not be the main program if the code sits in a shared library.
// Empty when the lookup fails.
QString CheminModule() {
  QString chemin;
  uintptr_t decalage = 0;
  // The system may give the path the program was started by: made absolute.
  if (!plateforme::ModuleDeLAdresse(reinterpret_cast<const void*>(&DossierInterneApplication), chemin, decalage))
    return QString();
  return TPath::Developper(chemin);
}

QString DossierDuModule() {
  QString dossier = TPath::Dossier(CheminModule());
  // Overrides are named without a trailing separator, so "/opt/app/" becomes "/opt/app"; the root
  // "/" is kept whole.
  if (dossier.size() > 1) dossier.chop(1);
  return dossier;
}

// A text value: true and the text, or true and an empty text when the
// value is absent; false when it cannot be read or is not text.
bool LireTexte(plateforme::TypeCleRegistre* cle, const QString& nom, QString& texte) {
  texte.clear();
  uint32_t type = 0;
  QByteArray donnees;
  // errno must be read straight after the failed call, before anything else can change it.
  if (!plateforme::LireValeurRegistre(cle, nom, type, donnees, kTailleValeurMaximale)) return errno == ENOENT;
  if (type != plateforme::kRegSz) return false;
  texte = QString(donnees.size() / 2, Qt::Uninitialized);
  std::memcpy(texte.data(), donnees.constData(), static_cast<size_t>(texte.size()) * 2);
  const qsizetype zero = texte.indexOf(QChar(0));
  if (zero >= 0) texte.truncate(zero);
  return true;
}

}  // namespace

TSurchargeRepertoireWindows::TSurchargeRepertoireWindows(bool libererAuDernierRelachement)
    : TObjetInterfacable(libererAuDernierRelachement) {}

bool TSurchargeRepertoireWindows::AjouterSurcharge(const QString& cle, const QString& valeur) {
  // Keeps the two containers in step: without this test a repeated key would appear twice in FCles
  // and replace its value in FValeurs. FCles exists because a QHash does not keep the order of
  // insertion.
  if (FValeurs.contains(cle)) return false;
  FValeurs.insert(cle, valeur);
  FCles.append(cle);
  return true;
}

QString TSurchargeRepertoireWindows::GetValeur(const QString& cle) {
  const auto it = FValeurs.constFind(cle);
  if (it == FValeurs.constEnd()) throw EListError(SElementIntrouvableSurcharge);
  return *it;
}

bool TSurchargeRepertoireWindows::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISurchargeRepertoiresWindows>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void LireSurchargesRepertoires(QString& donneesApplication, QString& documents) {
  LireSurchargesRepertoires(donneesApplication, documents, DossierDuModule());
}

void LireSurchargesRepertoires(QString& donneesApplication, QString& documents, const QString& dossierProgramme) {
  donneesApplication.clear();
  documents.clear();
  plateforme::TypeCleRegistrePossedee cle;
  if (!plateforme::OuvrirCleRegistre(plateforme::TypeRuche::Machine, QString::fromUtf16(kCleSurchargesRepertoires),
                                     cle.Recevoir()))
    return;
  // An absent value and an empty one both give true with an empty text, which is what lets the
  // shared value be tried. A value that is not text gives false and stops the chain there, so
  // neither the shared value nor the documents are read; a failure on the documents keeps the
  // application data already found.
  const bool lu = LireTexte(cle.Get(), dossierProgramme, donneesApplication) &&
                  (!donneesApplication.isEmpty() ||
                   LireTexte(cle.Get(), QString::fromUtf16(kValeurDonneesCommunes), donneesApplication)) &&
                  LireTexte(cle.Get(), QString::fromUtf16(kValeurDocuments), documents);
  if (!lu) documents.clear();
}

void EnregistrerSurchargesRepertoires(ISurchargeRepertoiresWindows* surcharges) {
  plateforme::TypeCleRegistrePossedee cle;
  // The list is tested first, so a null one does not create the key.
  if (!surcharges || !plateforme::CreerCleRegistre(plateforme::TypeRuche::Machine,
                                                   QString::fromUtf16(kCleSurchargesRepertoires), cle.Recevoir()))
    return;
  for (const QString& nom : surcharges->GetCles()) {
    const QString valeur = surcharges->GetValeur(nom);
    QByteArray donnees(reinterpret_cast<const char*>(valeur.utf16()), valeur.size() * 2);
    donnees.append(2, '\0');
    // The first refused value ends the loop by the exception; those written before it stay in the
    // registry.
    if (!plateforme::EcrireValeurRegistre(cle.Get(), nom, plateforme::kRegSz, donnees))
      throw ERegistryException(SEchecEcritureRegistre, {nom});
  }
}

QString DossierInterneApplication(const QString& nomProgramme) {
  QString base, documents;
  LireSurchargesRepertoires(base, documents);
  if (base.isEmpty()) base = plateforme::DossierDonneesMachine();
  QString programme = nomProgramme.isEmpty() ? CheminModule() : nomProgramme;
  // The extension of the last component, whichever separator the name uses.
  const qsizetype debutNom = std::max(programme.lastIndexOf(u'/'), programme.lastIndexOf(u'\\')) + 1;
  // The dot counts only after the start of the last component: in "C:\Apps\v1.2\Admin" it is at 10
  // and the name starts at 13, so nothing is cut. A name such as ".profil" also stays whole.
  const qsizetype point = programme.lastIndexOf(u'.');
  if (point > debutNom) programme.truncate(point);
  // Done after the extension is cut, since that search needs the separators. "/opt/app/prog.bin"
  // ends as "#opt#app#prog", a single folder name that still tells apart programs of the same name
  // in different folders.
  programme.replace(u'\\', u'#').replace(u'/', u'#').remove(u':');
  const QString dossier = TPath::Combine(
      {base, QString::fromUtf16(plateforme::kDossierFabricant), u"_Interne"_qs, u"Applications"_qs, programme});
  return TPath::AvecSeparateurFinal(dossier);
}

}  // namespace orvane
