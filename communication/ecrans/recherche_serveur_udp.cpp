/*
 * Finds servers by sending a request datagram to the multicast group or the broadcast address and
 * collecting the answers in a table. The owner calls Configurer and DefinirParametres, then
 * Demarrer, then Tic at intervals. Incoming data goes through SurDonnees, LireDatagrammes and
 * TraiterDatagramme, which adds or replaces a row and calls Rafraichir to remove expired rows and
 * signal SurChangement. FDerniereDestination and FAucuneReponseApresMulticast link the two halves,
 * since the answers decide where the next Tic sends.
 */
#include "communication/ecrans/recherche_serveur_udp.h"

#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/format.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/network/poste_reseau.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

int32_t ComparerAdresses(const plateforme::AdresseSocket& a, const plateforme::AdresseSocket& b) {
  const int c = std::memcmp(a.octets, b.octets, sizeof a.octets);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A failed conversion gives an empty text, so it stops neither the drawing of a row nor the
// handling of a datagram.
QString TexteAdresse(const plateforme::AdresseSocket& adresse) {
  try {
    return AdresseWinsockEnChaine(adresse);
  } catch (const Exception&) {
    return QString();
  }
}

}  // namespace

TXiServeurSignaleUDP::TXiServeurSignaleUDP() {
  FParAdresse = CreerOrdre(true, [](const TypeAffichageServeurUDP& a, const TypeAffichageServeurUDP& b, int32_t) {
    return ComparerAdresses(a.Adresse, b.Adresse);
  });
  // Servers flagged as local come first, then the order is by address, then by base name. Level 1
  // stops after the flag and level 2 after the address; levels 0 and 3 go on to the name.
  FAffichage =
      CreerOrdre(false, [](const TypeAffichageServeurUDP& a, const TypeAffichageServeurUDP& b, int32_t niveau) {
        // Level 0 compares every key; level n the first n.
        if (a.AdresseLocale != b.AdresseLocale) return a.AdresseLocale ? -1 : 1;
        if (niveau == 1) return 0;
        if (const int32_t c = ComparerAdresses(a.Adresse, b.Adresse); c != 0 || niveau == 2) return c;
        return static_cast<int32_t>(QString::compare(a.NomBase, b.NomBase));
      });
}

TSocketRechercheUDP::TSocketRechercheUDP(int32_t tailleTampon) : FTampon(tailleTampon, '\0') {}

TSocketRechercheUDP::~TSocketRechercheUDP() { Fermer(); }

bool TSocketRechercheUDP::Ouvrir(QString& appel, int32_t& code) {
  auto echec = [&](const char16_t* nom) {
    // errno is read before Fermer, since closing the socket may change it.
    code = errno;
    appel = QString::fromUtf16(nom);
    FSocket.Fermer();
    return false;
  };
  if (!FSocket.Ouvrir()) return echec(u"socket");
  if (!FSocket.LierQuelconque()) return echec(u"bind");
  if (!FSocket.ActiverDiffusion()) return echec(u"setsockopt");
  FNotification = std::make_unique<QSocketNotifier>(FSocket.Descripteur(), QSocketNotifier::Read);
  QObject::connect(FNotification.get(), &QSocketNotifier::activated, [this] {
    if (SurDonnees) SurDonnees();
  });
  return true;
}

bool TSocketRechercheUDP::Envoyer(const QByteArray& octets, const plateforme::AdresseSocket& destination,
                                  int32_t& code) {
  if (FSocket.EnvoyerVers(octets.constData(), static_cast<size_t>(octets.size()), destination) >= 0) return true;
  code = errno;
  return false;
}

// Gives 1 for a datagram, 0 when none is waiting and -1 on another error. A zero-length datagram
// also gives 1, with an empty array.
int32_t TSocketRechercheUDP::Recevoir(QByteArray& datagramme, plateforme::AdresseSocket& expediteur) {
  const ssize_t n = FSocket.RecevoirDe(FTampon.data(), static_cast<size_t>(FTampon.size()), expediteur);
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
  datagramme = FTampon.left(static_cast<qsizetype>(n));
  return 1;
}

void TSocketRechercheUDP::Fermer() {
  // The notifier goes first because it must not outlive the descriptor it watches.
  FNotification.reset();
  FSocket.Fermer();
}

TRechercheServeurUDP::TRechercheServeurUDP(std::unique_ptr<ISocketRechercheUDP> socket, TSourceCompteur horloge)
    : FSocket(std::move(socket)), FHorloge(std::move(horloge)), FTable(Creer<TXiServeurSignaleUDP>()) {
  FSocket->SurDonnees = [this] { LireDatagrammes(); };
}

TRechercheServeurUDP::~TRechercheServeurUDP() {
  // The callback captures this, so it is cleared before the socket is closed and the table freed.
  FSocket->SurDonnees = nullptr;
  FSocket->Fermer();
  FTable->Free();
}

void TRechercheServeurUDP::Configurer(const QByteArray& demande, const TypeVersion& version, TypePaysDistribution pays,
                                      int32_t nombreNumeros, uint32_t produits, uint32_t genres) {
  FDemande = demande;
  FVersion = version;
  FPays = pays;
  FNombreNumeros = nombreNumeros;
  FProduits = produits;
  FGenres = genres;
}

void TRechercheServeurUDP::DefinirParametres(const TypeParametresRechercheUDP& parametres) {
  FParametres = parametres;
  FDestinations[0] = parametres.AdresseMulticast;
  FDestinations[0].DefinirFamille(plateforme::kFamilleIPv4);
  FDestinations[0].DefinirPort(parametres.PortUDP);
  FDestinations[1].Effacer();
  FDestinations[1].DefinirFamille(plateforme::kFamilleIPv4);
  FDestinations[1].DefinirAdresseIPv4Reseau(0xFFFFFFFFu);
  FDestinations[1].DefinirPort(parametres.PortUDP);
}

void TRechercheServeurUDP::Demarrer() {
  QString appel;
  int32_t code = 0;
  if (!FSocket->Ouvrir(appel, code))
    throw Exception(SInitialisationRechercheUDPEchouee, {code, TexteSysteme(code), appel});
  FOuverte = true;
  FAucuneReponseApresMulticast = true;
  Envoyer(0);
}

void TRechercheServeurUDP::Envoyer(int32_t destination) {
  // Noted before the send, so that after a failed multicast the next Tic can still move on to the
  // broadcast.
  FDerniereDestination = destination;
  int32_t code = 0;
  if (!FSocket->Envoyer(FDemande, FDestinations[destination], code))
    throw Exception(SRechercheUDPEchouee, {code, TexteSysteme(code), u"sendto"_qs});
}

// While no multicast has been answered, the destinations alternate: 0, 1, 0, 1. Once an answer
// arrives with 0 as the last destination, the flag falls and the following ticks send to 0.
void TRechercheServeurUDP::Tic() {
  const int32_t destination = FDerniereDestination == 0 && FAucuneReponseApresMulticast ? 1 : 0;
  try {
    Envoyer(destination);
  } catch (...) {
    // Expired servers leave the list even when the send fails; the exception then goes on to the
    // caller.
    Rafraichir();
    throw;
  }
  Rafraichir();
}

void TRechercheServeurUDP::Redemarrer() {
  DefinirParametres(FParametres);
  FTable->Vider();
  // Signalled before the send, so that the emptied list is shown even if Envoyer raises.
  Signaler();
  Envoyer(0);
}

void TRechercheServeurUDP::LireDatagrammes() {
  // Bounded: what arrives while reading waits for the next notification.
  for (int i = 0; i < 1000; ++i) {
    QByteArray datagramme;
    plateforme::AdresseSocket expediteur;
    const int32_t lu = FSocket->Recevoir(datagramme, expediteur);
    if (lu == 0) return;
    // An error or an empty datagram uses up one of the 1000 turns instead of ending the loop, so
    // datagrams queued behind it are still read.
    if (lu < 0 || datagramme.isEmpty()) continue;
    TraiterDatagramme(datagramme, expediteur);
  }
}

void TRechercheServeurUDP::TraiterDatagramme(const QByteArray& datagramme,
                                             const plateforme::AdresseSocket& expediteur) {
  if (datagramme.size() > kTailleMaxDatagrammeUDP) return;
  const QByteArray charge = DecoderDatagrammeUDP(datagramme);
  if (charge.isEmpty()) return;
  // Any payload that decodes counts as an answer, even if Deserialiser then refuses it.
  if (FDerniereDestination == 0) FAucuneReponseApresMulticast = false;

  TEnvoiHostServeur hote;
  if (!hote.Deserialiser(charge)) return;
  TypeAffichageServeurUDP ligne;
  ligne.Adresse = expediteur;
  // The port is cleared in a copy, for the local address test alone; the row keeps the sender's
  // full address, which is its key.
  plateforme::AdresseSocket sansPort = expediteur;
  sansPort.DefinirPort(0);
  ligne.AdresseLocale = EstAdresseIPLocale(TexteAdresse(sansPort), false);
  ligne.PortTCP = hote.FPortTCP;
  ligne.Hote = hote.FHost;
  ligne.GenreProduit = hote.FGenreProduit;
  ligne.NomBase = hote.FNomFichier;
  ligne.Version = hote.FVersion;
  ligne.StrVersion = hote.FStrVersion;
  ligne.VersionCompatible =
      TesterCompatibiliteVersions(hote, FVersion, FPays, FNombreNumeros, 0, 0, FProduits, FGenres);
  ligne.TickcountMax = FHorloge() + kDureeVieServeurUDP;

  // PremierNumero gives 0 for a new address. A server that answers again replaces its row and so
  // gets a later expiry.
  const Cardinal numero = FTable->ParAdresse()->PremierNumero(ligne, 1);
  if (numero != 0)
    FTable->ModifierArticle(numero, ligne);
  else
    FTable->AjouterArticle(ligne);
  Rafraichir();
}

void TRechercheServeurUDP::Rafraichir() {
  const int64_t maintenant = FHorloge();
  // The numbers are collected first so that nothing is removed during the enumeration. The test is
  // strict: a row with TickcountMax 5000 stays at 5000 and goes at 5001.
  std::vector<Cardinal> expires;
  for (auto c = FTable->GetEnumerator(); c.MoveNext();)
    if (c.Contenu().TickcountMax < maintenant) expires.push_back(c.FNumero);
  if (!expires.empty()) FTable->SupprimerArticles(expires);
  Signaler();
}

void TRechercheServeurUDP::Signaler() {
  if (SurChangement) SurChangement();
}

int32_t TRechercheServeurUDP::NombreLignes() const { return FTable->Affichage()->Nombre(); }

TypeAffichageServeurUDP TRechercheServeurUDP::Ligne(int32_t ligne) const {
  TypeAffichageServeurUDP l;
  FTable->Affichage()->LireArticle(ligne + 1, l);
  return l;
}

int32_t TRechercheServeurUDP::LigneDeAdresse(const plateforme::AdresseSocket& adresse) const {
  for (int32_t i = 0; i < NombreLignes(); ++i)
    if (ComparerAdresses(Ligne(i).Adresse, adresse) == 0) return i;
  return -1;
}

TypeCelluleLigne TRechercheServeurUDP::Cellule(int32_t ligne, int32_t colonne) const {
  const TypeAffichageServeurUDP l = Ligne(ligne);
  TypeCelluleLigne cellule;
  TypeInfosCell& infos = cellule.Infos;
  infos = TypeInfosCell::CreateStd(QString(), kAlignementGauche, QString());
  infos.FFontColor = clNone;
  // An unknown server is in italics, with its address in column 0 and a fixed text in column 1
  // marked as extended; column 2 stays blank.
  if (l.GenreProduit == POV_NONASSIGNE) {
    infos.SetFontStyle(fsItalic);
    if (colonne == 0) {
      infos.FTexte = TexteAdresse(l.Adresse);
    } else if (colonne == 1) {
      infos.FTexte = SServeurIndetermine.Charger();
      cellule.Etendue = true;
    }
    return cellule;
  }
  switch (colonne) {
    case 0:
      infos.FTexte = Format(SCellulePosteEtPort, {l.Hote.isEmpty() ? TexteAdresse(l.Adresse) : l.Hote, l.PortTCP});
      break;
    case 1: infos.FTexte = l.NomBase; break;
    case 2:
      infos.FTexte = l.StrVersion;
      // Orange marks a version that can still be chosen, whereas the two grades shown in red
      // cannot.
      if (l.VersionCompatible == CA_MiseAJourObligatoire) infos.FFontColor = kCouleurOrange;
      if (l.VersionCompatible == CA_VersionsIncompatibles || l.VersionCompatible == CA_ApplicationsIncompatibles)
        infos.FFontColor = kCouleurRouge;
      break;
    default: break;
  }
  return cellule;
}

QString TRechercheServeurUDP::Indication(int32_t ligne) const {
  const TypeAffichageServeurUDP l = Ligne(ligne);
  if (l.GenreProduit == POV_NONASSIGNE || EstChoisissable(l.VersionCompatible)) return QString();
  return SServeurNonChoisissable.Charger();
}

// The grades are listed one by one, so a grade added later is refused until it is named here.
bool TRechercheServeurUDP::EstChoisissable(TypeCompatibiliteApplications grade) {
  return grade == CA_MiseAJourInutile || grade == CA_MiseAJourPossible || grade == CA_MiseAJourObligatoire ||
         grade == CA_VersionsCompatibles;
}

}  // namespace orvane
