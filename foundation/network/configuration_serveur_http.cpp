/*
 * Administers the URL reservations and certificate bindings of the machine's HTTP store and turns
 * them into texts for display. The constructor starts the sockets and opens the store, for writing
 * if it can, and the other operations go through that one handle until it is closed. Records read
 * from the store pass through the Depuis functions, and bindings go back through VersStockee.
 * Listed bindings also get their display texts, on which the port check relies. Failures are
 * raised with the system code, which has to be read before any other call can replace it.
 */
#include "foundation/network/configuration_serveur_http.h"

#include "foundation/base/format.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/network/verification_certificat_serveur.h"
#include "foundation/text/comparaisons.h"
#include "foundation/systeme/droits_windows.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/systeme/informations_systeme.h"
#include "platform/systeme/comptes_sid.h"
#include "platform/systeme/descripteur_securite.h"
#include "platform/reseau/sockets.h"
#include "platform/dossiers/store_http.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace orvane {

namespace {

// The answer of a socket-library start refused for want of rights.
constexpr int kAccesRefuse = 5;
constexpr uint16_t kVersionSocketsLaPlusHaute = 0xFFFF;
// The default store of the certificates.
constexpr char16_t kMagasinParDefaut[] = u"MY";

[[noreturn]] void Lever(const TexteRessource& motif, int32_t code) {
  throw Exception(motif, {code, TexteSysteme(code)});
}

// Call it directly after the failed operation: it reads the last error itself, and a system call
// in between could change that code.
[[noreturn]] void LeverDerniere(const TexteRessource& motif) { Lever(motif, DerniereErreurSysteme()); }

// The prefix with its final "/".
QString AvecBarreFinale(const QString& prefixe) { return prefixe.endsWith(u'/') ? prefixe : prefixe + u'/'; }

// The text with the first occurrence of avant, case ignored, replaced.
QString RemplacerPremier(const QString& texte, const QString& avant, const QString& apres) {
  const qsizetype i = texte.indexOf(avant, 0, Qt::CaseInsensitive);
  // "https:" does not contain "http:", because the "s" comes before the colon, so looking for
  // "http:" in an https scheme finds nothing there. The caller recognises an unchanged text as
  // nothing to try.
  if (i < 0) return texte;
  return texte.left(i) + apres + texte.mid(i + avant.size());
}

// "+" before everything, "*" after everything, other names between.
int32_t RangHote(const QString& hote) {
  if (hote == u"+") return 0;
  if (hote == u"*") return 2;
  return 1;
}

bool EstAdresseNulle(const TypeAdresseWinsock& a) {
  if (a.Famille() == kFamilleIPv4) return a.AdresseIPv4Reseau() == 0;
  const uint8_t* o = a.AdresseIPv6();
  return std::all_of(o, o + 16, [](uint8_t b) { return b == 0; });
}

// The line of one entry of an access list.
QString LigneEntree(const plateforme::TypeEntreeAcces& entree) {
  if (entree.type != plateforme::kAceAutorisation && entree.type != plateforme::kAceRefus)
    throw Exception(STypeEntreeDroitsInconnu);
  const bool autorise = entree.type == plateforme::kAceAutorisation;
  const TexteRessource* motif = nullptr;
  // The mask is compared as a whole, not bit by bit: an entry that combines read and execute
  // matches no case and raises. SddlEnClair then gives up the text of the whole list, not just
  // this line.
  switch (entree.masque) {
    case plateforme::kDroitGenericRead: motif = autorise ? &SPeutLire : &SNePeutPasLire; break;
    case plateforme::kDroitGenericWrite: motif = autorise ? &SPeutDeleguer : &SNePeutPasDeleguer; break;
    case plateforme::kDroitGenericExecute: motif = autorise ? &SPeutEcouter : &SNePeutPasEcouter; break;
    case plateforme::kDroitGenericAll: motif = autorise ? &SPeutEcouterEtDeleguer : &SNePeutNiEcouterNiDeleguer; break;
    default: throw Exception(SMasqueDroitsInconnu);
  }
  QString domaine;
  QString nom;
  QString compte = entree.sid;
  // When the account cannot be named, the line keeps the SID text, so the entry is still shown.
  if (plateforme::NomCompteSid(entree.sid, domaine, nom)) compte = domaine.isEmpty() ? nom : domaine + u'\\' + nom;
  return Format(*motif, {compte});
}

}  // namespace

TypeReservationUrl TypeReservationUrl::Depuis(const plateforme::TypeReservationUrlStockee& stockee) {
  TypeReservationUrl r;
  r.PrefixeUrl = stockee.prefixe;
  r.Sddl = stockee.sddl;
  // A prefix that cannot be taken apart is no error: the record keeps its text and rights, and the
  // parts are reset so that nothing from the failed attempt remains.
  if (!r.PrefixeUrlDecompose.TrySetUrlComplete(r.PrefixeUrl)) r.PrefixeUrlDecompose = TypeUrlDecomposee();
  return r;
}

TypeLiaisonCertificat TypeLiaisonCertificat::Depuis(const plateforme::TypeLiaisonStockee& stockee) {
  TypeLiaisonCertificat l;
  // Only the layout of the address's family is taken.
  const uint16_t famille = stockee.adresse.Famille();
  // An unknown family gives the length 0, so nothing is copied and the address keeps its initial
  // value. A host-name binding replaces this below with the complete stored address.
  const size_t longueur = famille == kFamilleIPv4   ? plateforme::kLongueurAdresseIPv4
                          : famille == kFamilleIPv6 ? plateforme::kLongueurAdresseIPv6
                                                    : 0;
  std::memcpy(l.MasqueReseau.octets, stockee.adresse.octets, longueur);
  if (stockee.genre == plateforme::kLiaisonHote) {
    l.MasqueReseau = stockee.adresse;
    l.Hote = stockee.hote;
  }
  // The sizes are checked before reading: a thumbprint that is not 20 bytes long, or an identifier
  // of another length, leaves the field at its initial value instead of reading past the data.
  if (stockee.empreinte.size() == 20) std::memcpy(l.Sha1Certificat.Valeur.data(), stockee.empreinte.constData(), 20);
  if (stockee.appId.size() == static_cast<qsizetype>(TGUID::TailleOctets)) l.AppId = TGUID::FromBytes(stockee.appId);
  l.NomMagasin = stockee.magasin;
  return l;
}

plateforme::TypeLiaisonStockee TypeLiaisonCertificat::VersStockee() const {
  plateforme::TypeLiaisonStockee s;
  // The host name alone decides the kind of record, so clearing or setting Hote on a binding
  // changes which kind is created or deleted.
  s.genre = Hote.isEmpty() ? plateforme::kLiaisonAdresse : plateforme::kLiaisonHote;
  s.adresse = MasqueReseau;
  s.hote = Hote;
  s.empreinte = QByteArray(reinterpret_cast<const char*>(Sha1Certificat.Valeur.data()), 20);
  s.appId = AppId.ToBytes();
  s.magasin = NomMagasin;
  return s;
}

// Opens the store anew at each call. A store that cannot be opened raises, while a missing
// certificate gives null; the callers here catch the first and treat both as not found.
IPtr<ICertificat> TypeLiaisonCertificat::Certificat() const {
  IPtr<IMagasinCertificats> magasin =
      OuvrirMagasinCertificats(NomMagasin.isEmpty() ? QString::fromUtf16(kMagasinParDefaut) : NomMagasin, true);
  return magasin->CertificatParEmpreinteSha1(Sha1Certificat);
}

void TypeLiaisonCertificat::MajChampsCalcules() {
  const uint16_t famille = MasqueReseau.Famille();
  // Cleared first, so that a family that is neither IPv4 nor IPv6 leaves an empty port, which
  // matches no port number in VerifierLiaisonsCertificatsAveclePort.
  StrPortTcp.clear();
  if (famille == kFamilleIPv4) StrPortTcp = QString::number(PortIPv4(MasqueReseau));
  if (famille == kFamilleIPv6) StrPortTcp = QString::number(PortIPv6(MasqueReseau));

  if (!Hote.isEmpty()) {
    StrHote = Hote;
  } else {
    try {
      TypeAdresseWinsock copie = MasqueReseau;
      if (famille == kFamilleIPv4 && EstAdresseNulle(copie)) {
        StrHote = SHoteParDefautIPv4.Charger();
      } else if (famille == kFamilleIPv4) {
        AffecterPortIPv4(copie, 0);
        StrHote = SMasqueReseauIPv4.Charger() + u' ' + AdresseWinsockEnChaine(copie);
      } else if (famille == kFamilleIPv6 && EstAdresseNulle(copie)) {
        StrHote = SHoteParDefautIPv6.Charger();
      } else if (famille == kFamilleIPv6) {
        AffecterPortIPv6(copie, 0);
        StrHote = SMasqueReseauIPv6.Charger() + u' ' + AdresseWinsockEnChaine(copie);
      } else {
        // The conversion raises for a family it does not know, and the handler below then gives
        // the invalid-mask text instead of letting one odd record stop the listing.
        StrHote = SMasqueReseau.Charger() + u' ' + AdresseWinsockEnChaine(copie);
      }
    } catch (const Exception&) {
      StrHote = SMasqueReseauInvalide.Charger();
    }
  }

  IPtr<ICertificat> certificat;
  try {
    certificat = Certificat();
  } catch (const Exception&) {
    // A store that cannot be opened holds no certificate for the binding.
  }
  ObjetCertificat = certificat ? certificat->NomSujet(CERT_SIMPLE_NAME_STR)
                               : Format(SCertificatLiaisonIntrouvable, {EmpreinteSha1EnHexa(Sha1Certificat)});
}

int32_t TComparateurReservationsUrl::Compare(const TypeReservationUrl& gauche, const TypeReservationUrl& droite) {
  const TypeUrlDecomposee& g = gauche.PrefixeUrlDecompose;
  const TypeUrlDecomposee& d = droite.PrefixeUrlDecompose;
  if (g.Https != d.Https) return g.Https ? -1 : 1;
  int32_t r = 0;
  if (ComparerEntiers(RangHote(g.NomServeur), RangHote(d.NomServeur), r)) return r;
  // The ranks are equal here, and ranks 0 and 2 each stand for a single text, so only ordinary
  // names need comparing.
  if (RangHote(g.NomServeur) == 1 && ComparerChaines(g.NomServeur, d.NomServeur, r)) return r;
  if (ComparerEntiers(g.PortTcp, d.PortTcp, r)) return r;
  if (ComparerChaines(g.ParamUrl, d.ParamUrl, r)) return r;
  ComparerChaines(g.ExtraInfo, d.ExtraInfo, r);
  return r;
}

TAdminConfigHttp::TAdminConfigHttp() {
  // A refusal for want of rights is only recorded and construction goes on without sockets;
  // another failure raises before the store is opened.
  const int demarrage = plateforme::DemarrerSockets(kVersionSocketsLaPlusHaute);
  if (demarrage == kAccesRefuse)
    FAccesRefuse = true;
  else if (demarrage != 0)
    Lever(SConnexionConfigHttpEchouee, demarrage);
  else
    FWSAStartupOk = true;

  FSupporteSni = !RestrictionsApiWindows().SansSupportSni;
  if (FWSAStartupOk) plateforme::FamillesDisponibles(FIpV4Actif, FIpV6Actif);

  // The store stays unopened here, and the two listing functions then return empty lists rather
  // than raising.
  if (RestrictionsApiWindows().SansSupportHttpApi) {
    FSansSupportHttpApi = true;
    return;
  }
  // Writing is tried first. Only EACCES leads to the second, read-only attempt; after it
  // HttpInitializeOk is true as well, so AccesRefuse is what tells the two modes apart.
  if (plateforme::OuvrirStoreHttp(true, FStore.Recevoir())) {
    FHttpInitializeOk = true;
    return;
  }
  const int32_t erreur = DerniereErreurSysteme();
  // Without the right to change it, the configuration can still be shown.
  if (erreur != EACCES) {
    // The destructor does not run when a constructor raises, so the sockets have to be stopped by
    // hand. The error code was saved beforehand, since stopping them could change it.
    if (FWSAStartupOk) plateforme::ArreterSockets();
    Lever(SConnexionConfigHttpEchouee, erreur);
  }
  FAccesRefuse = true;
  if (!plateforme::OuvrirStoreHttp(false, FStore.Recevoir())) {
    const int32_t code = DerniereErreurSysteme();
    if (FWSAStartupOk) plateforme::ArreterSockets();
    Lever(SConnexionConfigHttpEchouee, code);
  }
  FHttpInitializeOk = true;
}

TAdminConfigHttp::~TAdminConfigHttp() {
  // Released explicitly because members are destroyed after this body, which would close the store
  // after the sockets had been stopped.
  FStore.Reinitialiser();
  if (FWSAStartupOk) plateforme::ArreterSockets();
}

void TAdminConfigHttp::Deconnecter() {
  if (FHttpInitializeOk) {
    // Each flag falls before its call, so a failed stop is not tried again by the destructor. If
    // closing the store raises, the socket flag is still set and the destructor stops the sockets.
    FHttpInitializeOk = false;
    if (!FStore.Fermer()) LeverDerniere(SDeconnexionConfigHttpEchouee);
  }
  if (FWSAStartupOk) {
    FWSAStartupOk = false;
    if (!plateforme::ArreterSockets()) LeverDerniere(SDeconnexionConfigHttpEchouee);
  }
}

std::vector<TypeReservationUrl> TAdminConfigHttp::ListerReservationsUrl() {
  std::vector<TypeReservationUrl> resultat;
  if (FSansSupportHttpApi || !FStore) return resultat;
  std::vector<plateforme::TypeReservationUrlStockee> stockees;
  if (!plateforme::ListerReservationsUrl(FStore.Get(), stockees)) LeverDerniere(SInterrogationConfigHttpEchouee);
  resultat.reserve(stockees.size());
  for (const plateforme::TypeReservationUrlStockee& s : stockees) resultat.push_back(TypeReservationUrl::Depuis(s));
  return resultat;
}

void TAdminConfigHttp::TrierListeReservationsUrl(std::vector<TypeReservationUrl>& reservations) {
  // The stable sort keeps reservations that compare equal in the order in which they came.
  std::stable_sort(reservations.begin(), reservations.end(), TComparateurReservationsUrl());
}

bool TAdminConfigHttp::ChercherReservationParPrefixe(TypeReservationUrl& reservation) {
  if (!FStore) return false;
  plateforme::TypeReservationUrlStockee stockee;
  // False covers a failed read as well as an absent prefix. The caller's record is overwritten
  // only on success.
  if (!plateforme::LireReservationUrl(FStore.Get(), reservation.PrefixeUrl, stockee)) return false;
  reservation = TypeReservationUrl::Depuis(stockee);
  return true;
}

bool TAdminConfigHttp::PrefixeUrlDejaReserve(const QString& prefixe) {
  TypeReservationUrl r;
  r.PrefixeUrl = prefixe;
  return ChercherReservationParPrefixe(r);
}

void TAdminConfigHttp::CreerReservation(const TypeReservationUrl& reservation) {
  if (plateforme::AjouterReservationUrl(FStore.Get(), reservation.PrefixeUrl, reservation.Sddl)) return;
  // Saved before the lookups below, which make store calls of their own and could replace it.
  const int32_t code = DerniereErreurSysteme();
  if (code == EEXIST) {
    const QString prefixe = AvecBarreFinale(reservation.PrefixeUrl);
    if (PrefixeUrlDejaReserve(prefixe)) throw Exception(SPrefixeUrlDejaReserve, {prefixe});
    const std::pair<const char16_t*, const char16_t*> remplacements[] = {{u"http:", u"https:"}, {u"https:", u"http:"}};
    for (const auto& [avant, apres] : remplacements) {
      const QString autre = RemplacerPremier(prefixe, QString::fromUtf16(avant), QString::fromUtf16(apres));
      if (autre != prefixe && PrefixeUrlDejaReserve(autre))
        throw Exception(SPrefixeUrlReserveAutreSchema, {prefixe, autre});
    }
  }
  throw Exception(SReservationPrefixeEchouee, {reservation.PrefixeUrl, code, TexteSysteme(code)});
}

void TAdminConfigHttp::SupprimerReservation(const TypeReservationUrl& reservation) {
  if (plateforme::SupprimerReservationUrl(FStore.Get(), reservation.PrefixeUrl)) return;
  const int32_t code = DerniereErreurSysteme();
  throw Exception(SSuppressionReservationEchouee, {reservation.PrefixeUrl, code, TexteSysteme(code)});
}

std::vector<TypeLiaisonCertificat> TAdminConfigHttp::ListerLiaisonsCertificats() {
  std::vector<TypeLiaisonCertificat> resultat;
  if (FSansSupportHttpApi || !FStore) return resultat;
  std::vector<uint32_t> genres;
  if (FSupporteSni) genres.push_back(plateforme::kLiaisonHote);
  genres.push_back(plateforme::kLiaisonAdresse);
  for (const uint32_t genre : genres) {
    std::vector<plateforme::TypeLiaisonStockee> stockees;
    // A failure for either kind raises and drops what was already collected, so a caller does not
    // mistake a partial list for a complete one.
    if (!plateforme::ListerLiaisonsCertificats(FStore.Get(), genre, stockees))
      LeverDerniere(SInterrogationConfigHttpEchouee);
    for (const plateforme::TypeLiaisonStockee& s : stockees) {
      TypeLiaisonCertificat l = TypeLiaisonCertificat::Depuis(s);
      l.MajChampsCalcules();
      resultat.push_back(l);
    }
  }
  return resultat;
}

void TAdminConfigHttp::CreerLiaisonCertificat(const TypeLiaisonCertificat& liaison) {
  if (plateforme::AjouterLiaisonCertificat(FStore.Get(), liaison.VersStockee())) return;
  const int32_t code = DerniereErreurSysteme();
  // The message names the certificate by ObjetCertificat, a computed field: it is empty unless
  // MajChampsCalcules has run or the caller has filled it.
  throw Exception(SCreationLiaisonEchouee, {liaison.ObjetCertificat, code, TexteSysteme(code)});
}

void TAdminConfigHttp::SupprimerLiaisonCertificat(const TypeLiaisonCertificat& liaison) {
  if (plateforme::SupprimerLiaisonCertificat(FStore.Get(), liaison.VersStockee())) return;
  const int32_t code = DerniereErreurSysteme();
  throw Exception(SSuppressionLiaisonEchouee, {liaison.ObjetCertificat, code, TexteSysteme(code)});
}

void TAdminConfigHttp::VerifierLiaisonsCertificatsAveclePort(uint16_t portTcp) {
  const QString port = QString::number(portTcp);
  bool trouvee = false;
  for (const TypeLiaisonCertificat& liaison : ListerLiaisonsCertificats()) {
    // The ports are compared as decimal texts, the form that MajChampsCalcules gives. Host-name
    // and address bindings are both checked when their port matches.
    if (liaison.StrPortTcp != port) continue;
    trouvee = true;
    IPtr<ICertificat> certificat;
    try {
      certificat = liaison.Certificat();
    } catch (const Exception&) {
      // Not found: the test says so with its own message.
    }
    try {
      VerifierCertificatServeurTLS(certificat.get());
    } catch (Exception& e) {
      e.SetMessage(Format(SLiaisonPortInvalide, {liaison.StrHote, liaison.StrPortTcp, e.Message()}));
      // Raised again after the message has been wrapped, so handlers still see the type of the
      // original error. The first bad binding ends the check, and later ones on the port go
      // untested.
      e.Relever();
    }
  }
  if (!trouvee) throw Exception(SAucuneLiaisonPourPort, {static_cast<int>(portTcp)});
}

QString TAdminConfigHttp::SddlEnClair(const QString& sddl, bool inclureSddl) {
  QString texte;
  try {
    // Must outlive the reading of the entries below, because the access list found is a pointer
    // into the descriptor that this object holds.
    IPtr<IDroitsWindows> droits = CreerDroitsWindows(sddl, false);
    bool presente = false;
    const void* dacl = nullptr;
    if (!plateforme::LireDaclDescripteur(droits->GetDescripteurSecurite(), presente, dacl))
      throw ExceptionDerniereErreurSysteme(u"GetSecurityDescriptorDacl");
    if (!presente) {
      texte = SAucunDroit.Charger();
    } else if (!dacl) {
      texte = SDroitsIllimites.Charger();
    } else {
      std::vector<plateforme::TypeEntreeAcces> entrees;
      if (!plateforme::LireEntreesAcl(dacl, entrees)) throw ExceptionDerniereErreurSysteme(u"GetAclInformation");
      // A list without entries fails at its first entry.
      if (entrees.empty()) throw ExceptionErreurSysteme(SErreurInterneSysteme, EINVAL, u"GetAce");
      QStringList lignes;
      for (const plateforme::TypeEntreeAcces& e : entrees) lignes << LigneEntree(e);
      texte = lignes.join(u"\r\n"_qs);
    }
  } catch (const Exception&) {
    // An unreadable descriptor or an unknown entry ends here as an empty text, not as an error.
    // The SDDL line is added after the handler, so the raw rights can still be shown when asked
    // for.
    texte.clear();
  }
  if (inclureSddl) texte += u"\r\n\r\n"_qs + Format(SSddlEnClair, {sddl});
  return texte;
}

QStringList TAdminConfigHttp::DroitsEnClair(const std::vector<TypeReservationUrl>& reservations, bool inclureSddl) {
  QStringList textes;
  // One text per reservation in the same order, an empty one included, so the positions in both
  // lists match.
  for (const TypeReservationUrl& r : reservations) textes << SddlEnClair(r.Sddl, inclureSddl);
  return textes;
}

}  // namespace orvane
