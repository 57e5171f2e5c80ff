# Run by CPack before it packs a cross-built package: dpkg-shlibdeps, which it runs next,
# finds the libraries and the objdump of the architecture in DEB_HOST_ARCH.
set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
