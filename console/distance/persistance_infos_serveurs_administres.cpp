/*
 * Reads the XML list of local servers and prunes it under a machine-wide lock. The constructor
 * works out the file path, the lock name and the version text once. GetInfosServeursAdministres
 * and SupprimerServeur then each hand AccederFichier a callback, which runs on the document root
 * while the lock is held and answers whether to save. The callbacks rest on LireInfosServeurs and
 * RetirerServeurListe, which only touch the DOM they are given, so they take no lock and write
 * nothing themselves.
 */
#include "console/distance/persistance_infos_serveurs_administres.h"

#include "application/parametres/persistance_parametres_applicatif.h"
#include "contrats/descriptions_identite.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/services_application/service_dossiers.h"
#include "platform/dossiers/verrous_instances.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <array>
#include <cerrno>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcListeServeurs, "orvane.console.listeserveurs")

// Indexed by TypePlateforme.
constexpr std::array<const char16_t*, 4> kNomsPlateformes = {u"win32", u"win64", u"osx32", u"osx64"};
// The longest name read as a value.
constexpr qsizetype kLongueurMaxNomEnumeration = 255;

// A missing child and an empty one both give an empty string, so callers cannot tell them apart.
QString TexteFils(const TNoeudDom& parent, const char16_t* nom) {
  TNoeudDom fils;
  if (!parent.selectSingleNode(QString::fromUtf16(nom), fils) || !fils) return QString();
  return fils.text();
}

// The numbers of the entry's first TypeVersion; false when one is not a decimal number.
bool LireVersion(const TNoeudDom& parent, TypeVersion& version) {
  // Numbers read before a bad one stay in version when the answer is false; both callers then drop
  // the whole entry.
  version = TypeVersion();
  TNoeudDom element;
  // An entry without a version element is accepted with a default version; only an unreadable
  // number refuses it.
  if (!parent.selectSingleNode(QString::fromUtf16(kElementVersion), element) || !element) return true;
  TListeNoeudsDom numeros;
  if (!element.selectNodes(QString::fromUtf16(kElementNumeroVersion), numeros)) return true;
  for (const TNoeudDom& n : numeros) {
    const QString texte = n.text();
    bool ok = false;
    const uint32_t valeur = texte.toUInt(&ok, 10);
    // toUInt accepts a leading plus sign, hence the second test: "+5" converts to 5 but is
    // refused. An empty text, "-1" and "4294967296" already fail the conversion.
    if (!ok || texte.contains(u'+')) return false;
    version.Numeros.push_back(valeur);
  }
  return true;
}

// The elements of that name below the named child of the root.
TListeNoeudsDom Elements(const TNoeudDom& racine, const char16_t* liste, const char16_t* element) {
  TListeNoeudsDom noeuds;
  // For servers the path is "SERVEURS/SERVEUR", relative to the root, so an element of that name
  // elsewhere in the document is not picked up.
  racine.selectNodes(QString::fromUtf16(liste) + u'/' + QString::fromUtf16(element), noeuds);
  return noeuds;
}

}  // namespace

uint8_t LirePlateformeListe(const QString& texte) {
  if (texte.size() > kLongueurMaxNomEnumeration) return kValeurEnumerationInconnue;
  // The position in the table is the value returned: "WIN64" gives 1 and "osx64" gives 3.
  // Reordering the table would change what files already written mean.
  for (size_t i = 0; i < kNomsPlateformes.size(); ++i)
    if (texte.compare(QString::fromUtf16(kNomsPlateformes[i]), Qt::CaseInsensitive) == 0)
      return static_cast<uint8_t>(i);
  return kValeurEnumerationInconnue;
}

uint8_t LirePaysDistributionListe(const QString& texte) {
  if (texte.size() > kLongueurMaxNomEnumeration) return kValeurEnumerationInconnue;
  int64_t valeur = 0;
  if (!InfosTypeDe<TypePaysDistribution>()->ValeurDeNom(texte, valeur)) return kValeurEnumerationInconnue;
  // The cast keeps 8 bits, so a country value has to stay below 255 to remain distinct from
  // kValeurEnumerationInconnue.
  return static_cast<uint8_t>(valeur);
}

QString NomPlateformeListe(uint8_t plateforme) {
  // The unknown value 255 fails this test like any other value from 4 up, so the table is not read
  // past its end.
  return plateforme < kNomsPlateformes.size() ? QString::fromUtf16(kNomsPlateformes[plateforme]) : QString();
}

QString NomPaysDistributionListe(uint8_t pays) { return InfosTypeDe<TypePaysDistribution>()->NomValeur(pays); }

// modifie is set to true but not reset here, so the caller must start it at false. A null root
// gives an empty result and leaves it alone.
TypeInfosServeurs LireInfosServeurs(const TNoeudDom& racine, const std::function<bool(const QString&)>& existe,
                                    bool& modifie) {
  TypeInfosServeurs infos;
  if (!racine) return infos;
  for (const TNoeudDom& element : Elements(racine, kElementServeursListe, kElementServeurListe)) {
    TypeInfosServeurAdministre s;
    s.CheminCompletExe = TexteFils(element, kElementCheminCompletExe);
    // The program is checked before the version: an entry with both a missing program and a bad
    // version is removed from the document, not just skipped.
    if (!existe(s.CheminCompletExe)) {
      element.parentNode().removeChild(element);
      modifie = true;
      continue;
    }
    s.NomTubeNomme = TexteFils(element, kElementNomTubeNomme);
    s.Nom = TexteFils(element, kElementNomServeur);
    s.Descriptif = TexteFils(element, kElementDescriptif);
    s.IdentifiantServiceWindows = TexteFils(element, kElementIdentifiantServiceWindows);
    s.Plateforme = LirePlateformeListe(TexteFils(element, kElementPlateforme));
    s.PaysDistribution = LirePaysDistributionListe(TexteFils(element, kElementPaysDistribution));
    s.GUID = TexteFils(element, kElementGuidServeur);
    if (!LireVersion(element, s.Version)) {
      qCWarning(lcListeServeurs).noquote()
          << "liste des serveurs : version illisible, serveur ignoré :" << s.IdentifiantServiceWindows;
      // modifie stays as it was, so an unreadable version alone does not cause the file to be
      // written.
      continue;
    }
    infos.InfosServeursSignales.push_back(std::move(s));
  }
  for (const TNoeudDom& element : Elements(racine, kElementExecutablesListe, kElementExecutableListe)) {
    TypeInfosExecutable e;
    e.CheminCompletExe = TexteFils(element, kElementCheminCompletExe);
    // Program entries are judged on their own path, independently of the servers: when one program
    // is gone, both its server entries and its program entry leave the document.
    if (!existe(e.CheminCompletExe)) {
      element.parentNode().removeChild(element);
      modifie = true;
      continue;
    }
    e.Plateforme = LirePlateformeListe(TexteFils(element, kElementPlateforme));
    e.PaysDistribution = LirePaysDistributionListe(TexteFils(element, kElementPaysDistribution));
    if (!LireVersion(element, e.Version)) {
      qCWarning(lcListeServeurs).noquote()
          << "liste des serveurs : version illisible, programme ignoré :" << e.CheminCompletExe;
      continue;
    }
    infos.InfosExecutables.push_back(std::move(e));
  }
  return infos;
}

bool RetirerServeurListe(const TNoeudDom& racine, const QString& identifiant) {
  if (!racine) return false;
  for (const TNoeudDom& element : Elements(racine, kElementServeursListe, kElementServeurListe)) {
    if (TexteFils(element, kElementIdentifiantServiceWindows) != identifiant) continue;
    element.parentNode().removeChild(element);
    // Stopping at once means the node list is not walked further after the removal; a second entry
    // with the same identifier stays until another call.
    return true;
  }
  return false;
}

TPersistanceInfosServeursAdministres::TPersistanceInfosServeursAdministres(IInformationApplication* identite,
                                                                           IDossierSpecial* dossiers,
                                                                           const QString& identifiantComposant)
    : FNomFichier(CheminFichier(dossiers, identifiantComposant)),
      FNomVerrou(NomVerrouListe(identite, identifiantComposant)),
      FTexteVersion(identite->Version().EnChaine(u"."_qs)) {}

QString TPersistanceInfosServeursAdministres::CheminFichier(IDossierSpecial* dossiers,
                                                            const QString& identifiantComposant) {
  // The file name is appended with no separator, so the folder returned has to end with one.
  return dossiers->DossierApplication(identifiantComposant, kRacineDonneesCommunes, NDS_AppliVersionnee,
                                      kOptionCreerDossier | kOptionPaysDistribution, QString()) +
         QString::fromUtf16(kFichierListeServeursAdministrables);
}

QString TPersistanceInfosServeursAdministres::NomVerrouListe(IInformationApplication* identite,
                                                             const QString& identifiantComposant) {
  // Cutting the version to two numbers makes the indexes 0 and 1 valid. Version 2024.0.3.1
  // contributes "20240", so builds that differ only from the third number on share the lock.
  // Processes exclude each other only if they build exactly this text.
  const TypeVersion version(identite->Version(), 2);
  return u"Global\\"_qs + identite->Nom() + identifiantComposant + QString::number(version.Numeros[0]) +
         QString::number(version.Numeros[1]) + CodePays(identite->Pays());
}

bool TPersistanceInfosServeursAdministres::AccederFichier(const QString& nomFichier, const QString& nomVerrou,
                                                          const QString& texteVersion,
                                                          const std::function<bool(const TNoeudDom& racine)>& f) {
  // Taken before the file is opened and declared before it, so the file object is released first
  // and the lock last, also when f raises. Reading, changing and saving thus form one step for the
  // other processes.
  plateforme::TypeVerrouNomme verrou(plateforme::PrendreVerrouNommeEnAttendant(nomVerrou));
  if (!verrou) throw Exception(Format(SVerrouListeServeursImpossible, {nomVerrou, TexteSysteme(errno)}));
  IPtr<TPersistanceParametresApplicatif> fichier =
      Creer<TPersistanceParametresApplicatif>(nomFichier, nullptr, texteVersion);
  // False means either that f wanted no write or that the save failed; only the log tells the two
  // apart.
  if (!f(fichier->Racine())) return false;
  const bool ecrit = fichier->Sauver();
  if (!ecrit) qCWarning(lcListeServeurs).noquote() << "liste des serveurs : écriture impossible :" << nomFichier;
  return ecrit;
}

TypeInfosServeurs TPersistanceInfosServeursAdministres::GetInfosServeursAdministres() {
  TypeInfosServeurs infos;
  // The answer is ignored: when the save fails, the entries read are still returned, and the
  // obsolete ones are found and dropped again at the next reading.
  AccederFichier(FNomFichier, FNomVerrou, FTexteVersion, [&infos](const TNoeudDom& racine) {
    bool modifie = false;
    infos = LireInfosServeurs(
        racine, [](const QString& chemin) { return !chemin.isEmpty() && QFileInfo(chemin).isFile(); }, modifie);
    return modifie;
  });
  return infos;
}

bool TPersistanceInfosServeursAdministres::SupprimerServeur(const QString& identifiant) {
  return AccederFichier(FNomFichier, FNomVerrou, FTexteVersion,
                        [&identifiant](const TNoeudDom& racine) { return RetirerServeurListe(racine, identifiant); });
}

}  // namespace orvane
