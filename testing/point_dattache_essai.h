// A channel end point for tests over sockets that the test made itself
// (socketpair, a loopback socket): each opening hands out the next socket,
// bound to the loop, and completes on the next turn by a packet it posts,
// so that openings complete in order. A test scripts the faults: the codes
// of the end point's calls, a refused description, an opening's error.
//
//   auto* p = Creer<TPointDAttacheEssai>(std::vector<int>{socketLocal});
//   IPtr<IPointDAttacheCanauxCommunication> pointDAttache = p;
//   TSequenceurCommunication s(pointDAttache.get(), abonne, true);
//
// The sockets handed out are closed by FermerCanal, the others with the end point.
#pragma once

#include "communication/canaux/point_dattache_canaux_communication.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace orvane::test {

class TPointDAttacheEssai : public TObjetInterfacable, public IPointDAttacheCanauxCommunication {
 public:
  explicit TPointDAttacheEssai(std::vector<int> sockets, bool modeMessage = false)
      : TObjetInterfacable(true), sockets_(std::move(sockets)), modeMessage_(modeMessage) {}
  // Closes the sockets never handed out.
  ~TPointDAttacheEssai() override {
    for (size_t i = suivant_; i < sockets_.size(); ++i) ::close(sockets_[i]);
  }

  // The error of each opening in turn (0 beyond the list); an opening with
  // an error still hands out its socket when there is one.
  std::vector<int32_t> codesOuverture;
  int32_t codeInitialiser = 0;
  int32_t codeFinaliser = 0;
  bool decrire = true;
  // Observations.
  int ouvertures = 0;
  std::vector<TCanal> fermes;

  bool GetVerrouille() override { return verrouille_; }
  void SetVerrouille(bool verrouille) override { verrouille_ = verrouille; }
  int32_t Initialiser(plateforme::TypeBoucleCompletion&) override { return codeInitialiser; }
  int32_t Finaliser() override { return codeFinaliser; }

  int32_t OuvrirCanal(plateforme::TypeBoucleCompletion& port, plateforme::TypeBlocOverlapped* overlapped, QByteArray&,
                      TCanal& canal) override {
    const size_t rang = static_cast<size_t>(ouvertures++);
    const int32_t code = rang < codesOuverture.size() ? codesOuverture[rang] : 0;
    if (suivant_ < sockets_.size()) {
      const int socket = sockets_[suivant_++];
      canal = static_cast<TCanal>(socket);
      // A number that is no socket stays unbound: the test wants its refusals.
      if (::fcntl(socket, F_GETFD) >= 0 && !port.Associer(socket)) return errno;
    } else if (code == 0) {
      return 0;
    }
    if (code != 0) return code;
    port.Poster(overlapped);
    return plateforme::kCodeOperationEnCours;
  }

  bool DescriptionCanal(TCanal canal, QString& texte) override {
    texte = QStringLiteral("{\"type\":\"essai\",\"handle\":\"0x%1\"}").arg(canal, 0, 16);
    return decrire;
  }

  int32_t FermerCanal(TCanal canal) override {
    fermes.push_back(canal);
    return ::close(static_cast<int>(canal)) == 0 ? 0 : errno;
  }

  bool EstEnModeMessage() override { return modeMessage_; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IPointDAttacheCanauxCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::vector<int> sockets_;
  size_t suivant_ = 0;
  bool modeMessage_;
  bool verrouille_ = false;
};

}  // namespace orvane::test
