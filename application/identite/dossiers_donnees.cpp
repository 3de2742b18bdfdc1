/*
 * Computes the folders where the program keeps its data and creates them on request. The
 * constructor first settles the two base folders, from overrides or else from the platform;
 * DossierApplication then adds one path level after another, and the other folder methods build on
 * it. FDossierCourant acts as a cache: filled at construction when a context is given, otherwise
 * at first use, and replaced by SetDossierCourant.
 */
#include "application/identite/dossiers_donnees.h"

#include "foundation/systeme/chemins.h"
#include "foundation/systeme/dossier_bin.h"
#include "foundation/values/ligne_de_commande.h"
#include "platform/dossiers/dossiers_xdg.h"

#include <QDebug>
#include <QFileInfo>

namespace orvane {

namespace {

constexpr char16_t kToutesVersions[] = u"TOUTES VERSIONS";

QString Joindre(const QString& dossier, const QString& nom) { return TPath::Make(dossier, nom, false); }

// The value of the switch "instance" when it may stand as a folder name.
QString ValeurInstance() {
  QString valeur;
  if (!TLigneDeCommande::ValeurParam(QString::fromUtf16(kCommutateurInstance), valeur)) return QString();
  if (NomDossierSur(valeur)) return valeur;
  // The refused value may hold control characters, so it is percent-encoded for the log, with
  // spaces left readable. The run continues as if no instance had been named.
  qWarning().noquote() << "dossiers: valeur de" << QString::fromUtf16(kCommutateurInstance)
                       << "ignorée :" << valeur.toUtf8().toPercentEncoding(" ");
  return QString();
}

// The identifier as one folder name: unchanged when it is one, otherwise
// every separator, dot and control character written %XX.
QString IdentifiantEnNomDossier(const QString& identifiant) {
  // A name that already fits is kept as it is, dots included: "v1.2" stays "v1.2".
  if (NomDossierSur(identifiant)) return identifiant;
  QString nom;
  for (const QChar c : identifiant) {
    // Once one character forces encoding, dots and percent signs are encoded as well: "../a"
    // becomes "%2E%2E%2Fa", a single folder name that no longer climbs to the parent.
    if (c == u'/' || c == u'\\' || c == u'.' || c == u'%' || c.unicode() < 0x20 || c.unicode() == 0x7F)
      nom += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    else
      nom += c;
  }
  // An empty identifier still needs a level of its own, otherwise its files would land in the
  // folder shared by all identifiers of that kind.
  return nom.isEmpty() ? u"%00"_qs : nom;
}

}  // namespace

// The name will be joined to a path, so whatever could add a level or climb out is refused. Two
// dots in a row are refused anywhere, even in "a..b", while single dots inside a name pass.
bool NomDossierSur(const QString& nom) {
  if (nom.isEmpty() || nom == u"." || nom == u"..") return false;
  for (const QChar c : nom)
    if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return !nom.contains(u".."_qs);
}

TDossierSpecial::TDossierSpecial(IInformationApplication* identite, IContexteExecution* contexte,
                                 ISurchargeRepertoiresWindows* surcharges)
    : TObjetInterfacable(true), FIdentite(identite) {
  if (surcharges) {
    // Failing to record the overrides is only logged, because the platform folders can still serve
    // below.
    try {
      EnregistrerSurchargesRepertoires(surcharges);
    } catch (const Exception& e) {
      qWarning().noquote() << "dossiers: surcharges non enregistrées :" << e.Message();
    }
  }
  LireSurchargesRepertoires(FDossierDonneesCommunes, FDossierDocuments,
                            TPath::NomFichier(TLigneDeCommande::ParamStr(0)));
  if (FDossierDonneesCommunes.isEmpty()) FDossierDonneesCommunes = plateforme::DossierDonneesMachine();
  if (FDossierDocuments.isEmpty()) FDossierDocuments = plateforme::DossierDocumentsUtilisateur();
  // Comes last because DossierContexte builds its path on the base folders settled just above.
  if (contexte) FDossierCourant = DossierContexte(contexte);
}

QString TDossierSpecial::NomDossierVersion(const TypeVersion& version, const QString& libelle) {
  const QString v = TypeVersion(version, 2).EnChaine(u"-"_qs);
  // A label that merely repeats the major version is dropped. With v "2024-0" and major version
  // 2024, the label "2024" gives "VERSION 2024-0" and the label "R2" gives "VERSION 2024-0 (R2)".
  // Passing both texts to one arg call keeps a "%2" inside v from being replaced.
  if (!libelle.isEmpty() && libelle != QString::number(version.VersionMajeure()))
    return u"VERSION %1 (%2)"_qs.arg(v, libelle);
  return u"VERSION "_qs + v;
}

QString TDossierSpecial::Dossier(uint8_t racine, TypeNiveauDossierSpecial niveau, uint8_t options,
                                 const QString& fichier) {
  return DossierApplication(FIdentite ? FIdentite->DossierGenre() : QString(), racine, niveau, options, fichier);
}

QString TDossierSpecial::DossierApplication(const QString& nomDossierApplication, uint8_t racine,
                                            TypeNiveauDossierSpecial niveau, uint8_t options, const QString& fichier) {
  const QString instance = ValeurInstance();
  QString base;
  switch (racine) {
    case kRacineDonneesCommunes: base = FDossierDonneesCommunes; break;
    case kRacineDocuments: base = FDossierDocuments; break;
    case kRacineTemporaire: base = plateforme::DossierTemporaire(); break;
    // An unknown root leaves base empty, which leads to the executable's folder below, where
    // niveau has no effect.
    default: break;
  }
  QString dossier;
  if (!base.isEmpty()) {
    dossier = Joindre(base, QString::fromUtf16(plateforme::kDossierFabricant));
    // These comparisons rely on the order of the enumerators: a level ranked at or after
    // NDS_Application must also contain the product and application folders.
    if (niveau >= NDS_Produit) dossier = Joindre(dossier, FIdentite ? FIdentite->Nom() : QString());
    if (niveau >= NDS_Application) dossier = Joindre(dossier, nomDossierApplication);
    if (niveau == NDS_ApplicationCommun) {
      dossier = Joindre(dossier, QString::fromUtf16(kToutesVersions));
    } else if (niveau == NDS_AppliVersionnee) {
      const TypeVersion version = FIdentite ? FIdentite->Version() : TypeVersion();
      dossier = Joindre(dossier, NomDossierVersion(version, FIdentite ? FIdentite->LibelleVersion() : QString()));
    }
  } else {
    dossier = DossierExecutable(true);
  }
  if ((options & kOptionPaysDistribution) && FIdentite) dossier = Joindre(dossier, CodePays(FIdentite->Pays()));
  if (!fichier.isEmpty()) dossier = Joindre(dossier, fichier);
  // The instance closes the path, so two instances of the same program get separate folders at any
  // level.
  if (!instance.isEmpty()) dossier = Joindre(dossier, instance);
  dossier = TPath::AvecSeparateurFinal(dossier);
  // Creation waits until the path is complete, so that the country and instance levels exist too.
  if (options & kOptionCreerDossier) plateforme::CreerDossierDonnees(dossier);
  return dossier;
}

QString TDossierSpecial::DossierContexte(IContexteExecution* contexte) {
  const TypeGenreContexteExecution genre = contexte->Genre();
  // This kind uses the version folder itself, without country or identifier.
  if (genre == GCE_VersionApplication)
    return Dossier(kRacineDonneesCommunes, NDS_AppliVersionnee, kOptionCreerDossier, QString());
  QString dossier =
      Dossier(kRacineDonneesCommunes, NDS_AppliVersionnee, kOptionCreerDossier | kOptionPaysDistribution, QString());
  switch (genre) {
    case GCE_Serveur: dossier = Joindre(dossier, u"Serveurs"_qs); break;
    case GCE_Planning: dossier = Joindre(dossier, u"Plannings"_qs); break;
    case GCE_Installation: dossier = Joindre(dossier, u"Installations"_qs); break;
    default: return dossier;
  }
  // The identifier separates contexts of one kind: a server named "a/b" ends in "Serveurs/a%2Fb/".
  // Only the folder above "Serveurs" was requested with kOptionCreerDossier.
  return TPath::AvecSeparateurFinal(Joindre(dossier, IdentifiantEnNomDossier(contexte->Identifiant())));
}

QString TDossierSpecial::DossierCourant() {
  // Empty means not yet computed, so setting an empty folder makes the next call compute the
  // default again. Without an identity, or for POV_OUTIL, that default has neither version nor
  // country.
  if (FDossierCourant.isEmpty()) {
    if (!FIdentite || FIdentite->Produit() == POV_OUTIL)
      FDossierCourant = Dossier(kRacineDonneesCommunes, NDS_Application, kOptionCreerDossier, QString());
    else
      FDossierCourant = Dossier(kRacineDonneesCommunes, NDS_AppliVersionnee,
                                kOptionCreerDossier | kOptionPaysDistribution, QString());
  }
  return FDossierCourant;
}

bool TDossierSpecial::SetDossierCourant(const QString& dossier) {
  // The path is stored exactly as given, with no final separator added, and it stays current even
  // when the result is false.
  FDossierCourant = dossier;
  plateforme::CreerDossierDonnees(dossier);
  return QFileInfo(dossier).isDir();
}

bool TDossierSpecial::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDossierSpecial>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
